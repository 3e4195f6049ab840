// libFuzzer target: the music player on music texts.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zarpo::fuzz::RunMusicInput(data, size);
  return 0;
}
