// libFuzzer target: the field editor on a field and keys from the input.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zarpo::fuzz::RunFieldInput(data, size);
  return 0;
}
