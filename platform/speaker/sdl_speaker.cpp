#include "platform/speaker/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/speaker/sdl_audio_library.h"
#include "platform/speaker/square_wave.h"

namespace zarpo {

namespace {

constexpr int kSampleRate = SquareWave::kSampleRate;
constexpr Uint16 kBufferSamples = 512;      // about 11.6 ms a callback
constexpr int64_t kLatencyUs = 150'000;     // a change sounds this long after its stamp
constexpr int64_t kDeviceLeadUs = 100'000;  // how far ahead of the sound a device may ask for samples
constexpr int64_t kLongestPaceSleepUs = 20'000;
constexpr int64_t kIdleCloseUs = 1'000'000;  // the device closes after this long without a tone
constexpr int64_t kRecheckUs = 1'000'000;    // while a tone sounds, the keeper looks again this often
constexpr auto kFlushLimit = std::chrono::seconds(2);
constexpr auto kFlushPoll = std::chrono::milliseconds(2);

// Audio libraries report a missing sound card on standard error, which is the user's terminal. No
// device only means silence, so the audio system is started with standard error shut.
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

// Sample s of the wave sounds at the program's time epoch + s / rate; a change stamped t goes to the
// sample of t + latency. Whenever the device starts, rendering goes on at the sample of that moment,
// so the mapping holds across every close and reopen and a change sounds exactly at its latency as
// long as the device opened within it.
//
// The device is opened and closed by the keeper, a thread of the speaker's own: the program's thread
// only queues changes and never waits for the audio system. The keeper sleeps until it is asked to
// open, or until the device has been idle for kIdleCloseUs.
class SdlSpeaker final : public Speaker {
 public:
  explicit SdlSpeaker(const std::function<int64_t()>& clock_us)
      : epoch_us_(clock_us()), clock_offset_us_(epoch_us_ - SteadyNowUs()) {}
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() override;

  void ToneOn(int64_t stamp_us, unsigned hertz) override;
  void ToneOff(int64_t stamp_us) override;

 private:
  enum class Device { Closed, Opening, Open, Closing, Failed };

  void KeepDevice();
  bool OpenDevice();
  void CloseDevice();
  bool IdleLongEnough() const;
  static void FillBuffer(void* self, Uint8* stream, int bytes);
  void Fill(int16_t* samples, int count);
  void KeepPaceUntil(int64_t sample);
  void LetLastChangeSound();
  int64_t SampleAt(int64_t stamp_us) const;
  int64_t SoundsAtUs(int64_t sample) const;
  int64_t ProgramNowUs() const { return SteadyNowUs() + clock_offset_us_; }
  std::chrono::steady_clock::time_point SteadyAt(int64_t program_us) const;

  const int64_t epoch_us_;
  const int64_t clock_offset_us_;  // the program's clock minus the steady clock
  SdlAudioLibrary sdl_;            // loaded by the keeper before it first opens the device
  bool sdl_loaded_ = false;
  SquareWave wave_;

  std::mutex mutex_;  // guards what follows, up to the audio thread's own state
  std::condition_variable wake_keeper_;
  std::condition_variable device_settled_;
  std::thread keeper_;
  Device device_state_ = Device::Closed;
  bool open_wanted_ = false;
  bool sounding_ = false;       // the latest change queued is a tone
  int64_t last_change_us_ = 0;  // stamp of the latest change queued
  bool shutting_down_ = false;

  // The device, the keeper's alone; read by the audio thread.
  std::atomic<SDL_AudioDeviceID> device_{0};
  std::atomic<bool> closing_{false};
  std::atomic<bool> starting_{false};  // the device has opened and not asked for samples yet
  int buffer_samples_ = kBufferSamples;
};

SdlSpeaker::~SdlSpeaker() {
  std::unique_lock lock(mutex_);
  if (!keeper_.joinable()) return;  // no tone ever started: no audio system to close
  if (!sounding_) {
    // A tune that has just ended is heard to its end; an open on its way is waited for first.
    device_settled_.wait(lock, [this] {
      return device_state_ != Device::Opening && !(device_state_ == Device::Closed && open_wanted_);
    });
    if (device_state_ == Device::Open) {
      lock.unlock();
      LetLastChangeSound();
      lock.lock();
    }
  }
  shutting_down_ = true;
  lock.unlock();
  wake_keeper_.notify_all();
  keeper_.join();
}

void SdlSpeaker::ToneOn(int64_t stamp_us, unsigned hertz) {
  const std::lock_guard lock(mutex_);
  if (device_state_ == Device::Failed) return;
  wave_.Queue({SampleAt(stamp_us), hertz});
  sounding_ = true;
  last_change_us_ = stamp_us;
  if (device_state_ == Device::Open) return;
  open_wanted_ = true;
  if (!keeper_.joinable()) keeper_ = std::thread([this] { KeepDevice(); });
  wake_keeper_.notify_all();
}

// Silence after silence changes nothing: it opens no device and leaves nothing to wait for.
void SdlSpeaker::ToneOff(int64_t stamp_us) {
  const std::lock_guard lock(mutex_);
  if (device_state_ == Device::Failed || !sounding_) return;
  wave_.Queue({SampleAt(stamp_us), 0});
  sounding_ = false;
  last_change_us_ = stamp_us;
}

void SdlSpeaker::KeepDevice() {
  std::unique_lock lock(mutex_);
  while (!shutting_down_) {
    if (device_state_ == Device::Closed && open_wanted_) {
      open_wanted_ = false;
      device_state_ = Device::Opening;
      lock.unlock();
      const bool opened = OpenDevice();
      lock.lock();
      device_state_ = opened ? Device::Open : Device::Failed;
      if (!opened) wave_.DropWaiting();
      device_settled_.notify_all();
    } else if (device_state_ == Device::Open && IdleLongEnough()) {
      device_state_ = Device::Closing;
      lock.unlock();
      CloseDevice();
      lock.lock();
      device_state_ = Device::Closed;  // a tone that came meanwhile has asked for it again
      device_settled_.notify_all();
    } else if (device_state_ == Device::Open) {
      const int64_t due_us = sounding_ ? ProgramNowUs() + kRecheckUs : last_change_us_ + kLatencyUs + kIdleCloseUs;
      wake_keeper_.wait_until(lock, SteadyAt(due_us));
    } else {
      wake_keeper_.wait(lock);
    }
  }
  if (device_state_ == Device::Open) {
    lock.unlock();
    CloseDevice();
  }
  if (sdl_loaded_) sdl_.TLSCleanup();  // the keeper ends here; what SDL kept for it goes too
}

bool SdlSpeaker::IdleLongEnough() const {
  return !sounding_ && ProgramNowUs() >= last_change_us_ + kLatencyUs + kIdleCloseUs;
}

bool SdlSpeaker::OpenDevice() {
  if (!sdl_loaded_ && !sdl_.Load()) return false;
  sdl_loaded_ = true;
  const StandardErrorShut quiet;
  if (sdl_.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlSpeaker::FillBuffer;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = sdl_.OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts
  if (device == 0) {
    sdl_.QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (obtained.samples > 0) buffer_samples_ = obtained.samples;
  starting_ = true;
  device_ = device;
  sdl_.PauseAudioDevice(device, 0);
  return true;
}

// Closes the device and the audio subsystem with it, so that no thread of the audio system is left
// to wake the program. After SDL_Quit the device and the subsystem are gone already.
void SdlSpeaker::CloseDevice() {
  if (sdl_.WasInit(SDL_INIT_AUDIO) != 0) {
    closing_ = true;
    sdl_.CloseAudioDevice(device_);  // waits for the audio thread
    closing_ = false;
    const StandardErrorShut quiet;
    sdl_.QuitSubSystem(SDL_INIT_AUDIO);
  }
  device_ = 0;
}

void SdlSpeaker::FillBuffer(void* self, Uint8* stream, int bytes) {
  static_cast<SdlSpeaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                       bytes / static_cast<int>(sizeof(int16_t)));
}

void SdlSpeaker::Fill(int16_t* samples, int count) {
  // Rendering goes on at the sample that sounds now: at the first samples the device asks for, since
  // before that it may have played silence of its own for a while.
  if (starting_.exchange(false)) wave_.MoveTo((ProgramNowUs() - epoch_us_) * kSampleRate / 1'000'000);
  KeepPaceUntil(wave_.Rendered() + count);
  wave_.Render(samples, count);
}

// A device that takes samples faster than real time (the disk driver does) would outrun the changes
// still to be made; the callback then holds it to the pace of a sound card that asks for samples
// kDeviceLeadUs before they sound, so that a change still reaches the wave when it is queued up to
// kLatencyUs - kDeviceLeadUs after its stamp. A sound card, a buffer or two ahead, never waits here.
void SdlSpeaker::KeepPaceUntil(int64_t sample) {
  const int64_t ready_us = SoundsAtUs(sample) - kDeviceLeadUs;
  for (;;) {
    const int64_t early_us = ready_us - ProgramNowUs();
    if (early_us <= 0 || closing_) return;
    std::this_thread::sleep_for(std::chrono::microseconds(std::min(early_us, kLongestPaceSleepUs)));
  }
}

// Waits, bounded, until the wave has been rendered past the last change queued, so that the end of
// the last note reaches the device before it closes (closing plays out what the device holds).
void SdlSpeaker::LetLastChangeSound() {
  const int64_t through = wave_.LastQueued() + 1;
  const auto give_up = std::chrono::steady_clock::now() + kFlushLimit;
  while (wave_.Rendered() < through && std::chrono::steady_clock::now() < give_up &&
         sdl_.GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) {
    std::this_thread::sleep_for(kFlushPoll);
  }
}

int64_t SdlSpeaker::SampleAt(int64_t stamp_us) const {
  const int64_t since_us = stamp_us + kLatencyUs - epoch_us_;
  if (since_us <= 0) return 0;
  return (since_us * kSampleRate + 500'000) / 1'000'000;  // to the nearest sample
}

int64_t SdlSpeaker::SoundsAtUs(int64_t sample) const { return epoch_us_ + sample * 1'000'000 / kSampleRate; }

std::chrono::steady_clock::time_point SdlSpeaker::SteadyAt(int64_t program_us) const {
  return std::chrono::steady_clock::time_point(std::chrono::microseconds(program_us - clock_offset_us_));
}

}  // namespace

std::unique_ptr<Speaker> OpenSpeaker(std::function<int64_t()> clock_us) {
  return std::make_unique<SdlSpeaker>(clock_us);
}

}  // namespace zarpo
