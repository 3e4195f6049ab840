// libFuzzer target: the directory browser over a made-up disk, keys from the input.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zarpo::fuzz::ScratchDirectory scratch;
  zarpo::fuzz::RunListInput(scratch.Path(), data, size);
  return 0;
}
