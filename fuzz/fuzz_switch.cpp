// libFuzzer target: the switch parser of all three programs.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zarpo::fuzz::RunSwitchInput(data, size);
  return 0;
}
