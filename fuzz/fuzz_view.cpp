// libFuzzer target: the viewer on a whole file, options and keys from the input's header.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zarpo::fuzz::ScratchDirectory scratch;
  zarpo::fuzz::RunViewInput(scratch.Path(), data, size);
  return 0;
}
