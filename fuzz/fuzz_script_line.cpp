// libFuzzer target: the slide show's script line splitter.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zarpo::fuzz::RunScriptLineInput(data, size);
  return 0;
}
