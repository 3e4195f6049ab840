// A broken invariant ends the input like a crash, so that the fuzzer keeps it.

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_inputs.h"

namespace zarpo::fuzz {

void FailCheck(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace zarpo::fuzz
