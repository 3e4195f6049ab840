// libFuzzer target: the PSF font reader and the VGA faces built with the input as one of the fonts.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zarpo::fuzz::ScratchDirectory scratch;
  zarpo::fuzz::RunPsfInput(scratch.Path(), data, size);
  return 0;
}
