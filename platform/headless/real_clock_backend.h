#pragma once
// A back end on the real clock with no display, for measuring and for the sound check: time is
// CLOCK_MONOTONIC, waits sleep to their absolute deadline, every blocking read is answered at once
// with Escape, and its own speaker is silent.

#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/backend.h"

namespace zarpo {

class RealClockBackend : public Backend, public Speaker {
 public:
  int64_t NowUs() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
  }
  void SleepUntilUs(int64_t deadline_us) override {
    const timespec deadline{static_cast<time_t>(deadline_us / 1'000'000),
                            static_cast<long>(deadline_us % 1'000'000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }
  void PollInput(KeyQueue& keys, bool wait, int64_t) override {
    if (wait) keys.push_back(KeyCode::Escape);
  }
  void Present(const ScreenView&) override {}
  void Bell() override {}
  int MaxRows() override { return 25; }
  bool HasColour() override { return true; }

  void ToneOn(int64_t, unsigned) override {}
  void ToneOff(int64_t) override {}
};

}  // namespace zarpo
