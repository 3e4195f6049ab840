#pragma once
// The speaker's wave: the tone changes waiting for their samples and the position in a square wave.
// Changes are queued by the program's thread and rendered by the audio thread; every operation
// takes the wave's own lock.

#include <cstdint>
#include <deque>
#include <mutex>

namespace zarpo {

// A tone change at the index of the sample from which on it sounds (hertz 0: silence).
struct ToneChange {
  int64_t Sample;
  unsigned Hertz;
};

class SquareWave {
 public:
  static constexpr int kSampleRate = 44100;

  void Queue(ToneChange change);
  // Renders from the current position on; a change whose sample has passed sounds at once.
  void Render(int16_t* samples, int count);
  // Where rendering goes on when a device starts: the sample that sounds at that moment.
  void MoveTo(int64_t sample);
  // Forgets every change still waiting (no device will render them).
  void DropWaiting();

  int64_t Rendered();    // index of the next sample to render
  int64_t LastQueued();  // sample of the latest change queued

 private:
  void Apply(unsigned hertz);
  int16_t NextSample();

  std::mutex mutex_;
  std::deque<ToneChange> changes_;
  int64_t position_ = 0;
  int64_t last_queued_ = 0;
  unsigned hertz_ = 0;
  double phase_ = 0;  // fraction of the current period
};

}  // namespace zarpo
