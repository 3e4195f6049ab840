#include "platform/speaker/square_wave.h"

#include <algorithm>

namespace zarpo {

namespace {

constexpr int16_t kAmplitude = 6000;

}  // namespace

void SquareWave::Queue(ToneChange change) {
  const std::lock_guard lock(mutex_);
  changes_.push_back(change);
  last_queued_ = std::max(last_queued_, change.Sample);
}

void SquareWave::Render(int16_t* samples, int count) {
  const std::lock_guard lock(mutex_);
  for (int i = 0; i < count; ++i) {
    while (!changes_.empty() && changes_.front().Sample <= position_) {
      Apply(changes_.front().Hertz);
      changes_.pop_front();
    }
    samples[i] = NextSample();
    ++position_;
  }
}

void SquareWave::MoveTo(int64_t sample) {
  const std::lock_guard lock(mutex_);
  position_ = std::max(position_, sample);
}

void SquareWave::DropWaiting() {
  const std::lock_guard lock(mutex_);
  changes_.clear();
  hertz_ = 0;
}

int64_t SquareWave::Rendered() {
  const std::lock_guard lock(mutex_);
  return position_;
}

int64_t SquareWave::LastQueued() {
  const std::lock_guard lock(mutex_);
  return last_queued_;
}

void SquareWave::Apply(unsigned hertz) {
  if (hertz_ == 0) phase_ = 0;  // a tone out of silence starts a fresh period; a change carries on
  hertz_ = hertz;
}

int16_t SquareWave::NextSample() {
  // A tone the sample rate cannot carry is inaudible, like the speaker's ultrasonic tones.
  if (hertz_ == 0 || hertz_ * 2 >= static_cast<unsigned>(kSampleRate)) return 0;
  const int16_t value = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  phase_ += static_cast<double>(hertz_) / kSampleRate;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return value;
}

}  // namespace zarpo
