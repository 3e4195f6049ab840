// libFuzzer target: the disk services on a pack of any bytes, listed and every member read.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zarpo::fuzz::ScratchDirectory scratch;
  zarpo::fuzz::RunPackInput(scratch.Path(), data, size);
  return 0;
}
