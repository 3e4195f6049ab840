#pragma once
// The speaker reduced to whether it sounds; a frequency out of the speaker's range is a failed check.

#include <cstdint>

#include "fuzz/fuzz_inputs.h"
#include "platform/backend.h"

namespace zarpo::fuzz {

class SpeakerProbe : public Speaker {
 public:
  void ToneOn(int64_t, unsigned hertz) override {
    if (hertz > 65535) FailCheck("a tone above 65535 Hz reached the speaker");
    sounding_ = true;
  }
  void ToneOff(int64_t) override { sounding_ = false; }
  bool Sounding() const { return sounding_; }

 private:
  bool sounding_ = false;
};

}  // namespace zarpo::fuzz
