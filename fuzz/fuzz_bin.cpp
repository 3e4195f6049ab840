// libFuzzer target: the Bin reader on a whole file, then the viewer showing it.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zarpo::fuzz::ScratchDirectory scratch;
  zarpo::fuzz::RunCellPictureInput(zarpo::FileFormat::Bin, scratch.Path(), data, size);
  return 0;
}
