#include "platform/speaker/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace zarpo {

namespace {

constexpr int kSampleRate = 44100;
constexpr Uint16 kBufferSamples = 512;      // about 11.6 ms a callback
constexpr int64_t kLatencyUs = 150'000;     // a change sounds this long after its stamp
constexpr int64_t kDeviceLeadUs = 100'000;  // how far ahead of the sound a device may ask for samples
constexpr int64_t kLongestPaceSleepUs = 20'000;
constexpr int16_t kAmplitude = 6000;
constexpr auto kFlushLimit = std::chrono::seconds(2);
constexpr auto kFlushPoll = std::chrono::milliseconds(5);

// Audio libraries report a missing sound card on standard error, which is the user's terminal. No
// device only means silence, so the device is opened with standard error shut.
class StandardErrorShut {
 public:
  StandardErrorShut() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0 && saved_ >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~StandardErrorShut() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  StandardErrorShut(const StandardErrorShut&) = delete;
  StandardErrorShut& operator=(const StandardErrorShut&) = delete;

 private:
  int saved_;
};

int64_t SteadyNowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class SilentSpeaker final : public Speaker {
 public:
  void ToneOn(int64_t, unsigned) override {}
  void ToneOff(int64_t) override {}
};

// A tone change at the index of the sample from which on it sounds (hertz 0: silence).
struct ToneChange {
  int64_t Sample;
  unsigned Hertz;
};

// The wave itself: the changes waiting for their samples and the position in the wave. Changes are
// queued by the program's thread and rendered by the audio thread.
class SquareWave {
 public:
  void Queue(ToneChange change) {
    const std::lock_guard lock(mutex_);
    changes_.push_back(change);
    last_queued_ = std::max(last_queued_, change.Sample);
  }

  void Render(int16_t* samples, int count) {
    const std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) {
      while (!changes_.empty() && changes_.front().Sample <= position_) {
        Apply(changes_.front().Hertz);  // a change that came too late sounds at once
        changes_.pop_front();
      }
      samples[i] = NextSample();
      ++position_;
    }
  }

  int64_t Rendered() {
    const std::lock_guard lock(mutex_);
    return position_;
  }
  int64_t LastQueued() {
    const std::lock_guard lock(mutex_);
    return last_queued_;
  }

 private:
  void Apply(unsigned hertz) {
    if (hertz_ == 0) phase_ = 0;  // a tone out of silence starts a fresh period; a change carries on
    hertz_ = hertz;
  }

  int16_t NextSample() {
    // A tone the sample rate cannot carry is inaudible, like the speaker's ultrasonic tones.
    if (hertz_ == 0 || hertz_ * 2 >= static_cast<unsigned>(kSampleRate)) return 0;
    const int16_t value = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase_ += static_cast<double>(hertz_) / kSampleRate;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return value;
  }

  std::mutex mutex_;
  std::deque<ToneChange> changes_;
  int64_t position_ = 0;  // index of the next sample to render
  int64_t last_queued_ = 0;
  unsigned hertz_ = 0;
  double phase_ = 0;  // fraction of the current period
};

// Sample index s of the wave sounds the program's time start + s / rate - latency.
class SdlSpeaker final : public Speaker {
 public:
  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() override { Close(); }

  bool Open(const std::function<int64_t()>& clock_us);

  void ToneOn(int64_t stamp_us, unsigned hertz) override { wave_.Queue({SampleAt(stamp_us), hertz}); }
  void ToneOff(int64_t stamp_us) override { wave_.Queue({SampleAt(stamp_us), 0}); }

 private:
  static void FillBuffer(void* self, Uint8* stream, int bytes);
  void Fill(int16_t* samples, int count);
  void KeepPaceUntil(int64_t sample);
  int64_t SampleAt(int64_t stamp_us) const;
  int64_t StampOf(int64_t sample) const;
  int64_t ProgramNowUs() const;
  void LetLastChangeSound();
  void Close();

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::atomic<int64_t> start_us_{0};
  std::atomic<int64_t> clock_offset_us_{0};  // the program's clock minus the steady clock
  std::atomic<bool> closing_{false};
  int buffer_samples_ = kBufferSamples;
  SquareWave wave_;
};

bool SdlSpeaker::Open(const std::function<int64_t()>& clock_us) {
  const StandardErrorShut quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlSpeaker::FillBuffer;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts as needed
  if (device_ == 0) {
    Close();
    return false;
  }
  if (obtained.samples > 0) buffer_samples_ = obtained.samples;
  start_us_ = clock_us();
  clock_offset_us_ = start_us_ - SteadyNowUs();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::FillBuffer(void* self, Uint8* stream, int bytes) {
  static_cast<SdlSpeaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                       bytes / static_cast<int>(sizeof(int16_t)));
}

void SdlSpeaker::Fill(int16_t* samples, int count) {
  KeepPaceUntil(wave_.Rendered() + count);
  wave_.Render(samples, count);
}

// A device that takes samples faster than real time (the disk driver does) would outrun the changes
// still to be made; the callback then holds it to the pace of a sound card that asks for samples
// kDeviceLeadUs before they sound, so that a change still reaches the wave when it is queued up to
// kLatencyUs - kDeviceLeadUs after its stamp. A sound card, a buffer or two ahead, never waits here.
void SdlSpeaker::KeepPaceUntil(int64_t sample) {
  const int64_t ready_us = StampOf(sample) + kLatencyUs - kDeviceLeadUs;
  for (;;) {
    const int64_t early_us = ready_us - ProgramNowUs();
    if (early_us <= 0 || closing_) return;
    std::this_thread::sleep_for(std::chrono::microseconds(std::min(early_us, kLongestPaceSleepUs)));
  }
}

int64_t SdlSpeaker::SampleAt(int64_t stamp_us) const {
  const int64_t since_us = stamp_us - start_us_ + kLatencyUs;
  if (since_us <= 0) return 0;
  return (since_us * kSampleRate + 500'000) / 1'000'000;  // to the nearest sample
}

int64_t SdlSpeaker::StampOf(int64_t sample) const {
  return start_us_ - kLatencyUs + sample * 1'000'000 / kSampleRate;
}

// The program's clock as the audio thread sees it: the program's own clock function is not called
// there (it may do more than read the time), the steady clock runs at its pace.
int64_t SdlSpeaker::ProgramNowUs() const { return SteadyNowUs() + clock_offset_us_; }

// Waits, bounded, until the wave has been rendered a little past the last change queued, so that the
// end of the last note reaches the device before it closes.
void SdlSpeaker::LetLastChangeSound() {
  const int64_t through = wave_.LastQueued() + 2LL * buffer_samples_;
  const auto give_up = std::chrono::steady_clock::now() + kFlushLimit;
  while (wave_.Rendered() < through && std::chrono::steady_clock::now() < give_up &&
         SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) {
    std::this_thread::sleep_for(kFlushPoll);
  }
}

void SdlSpeaker::Close() {
  // After SDL_Quit the device and the subsystem are gone already.
  const bool alive = subsystem_ && SDL_WasInit(SDL_INIT_AUDIO) != 0;
  if (alive && device_ != 0) {
    LetLastChangeSound();
    closing_ = true;
    SDL_CloseAudioDevice(device_);  // waits for the audio thread
  }
  if (alive) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  subsystem_ = false;
}

}  // namespace

std::unique_ptr<Speaker> OpenSpeaker(std::function<int64_t()> clock_us) {
  auto speaker = std::make_unique<SdlSpeaker>();
  if (speaker->Open(clock_us)) return speaker;
  return std::make_unique<SilentSpeaker>();
}

}  // namespace zarpo
