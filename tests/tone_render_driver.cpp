// Plays the music texts given on its command line, one after another with one music state, through
// the sound card speaker on the real monotonic clock: the program the end-to-end sound check listens
// to. Nothing is shown and no key is read.
#include <time.h>

#include <cerrno>
#include <cstdio>

#include "engine/music_player.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl_speaker.h"

namespace zarpo {
namespace {

// Real time, no display, no input.
class RealClockBackend final : public Backend {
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
  void PollInput(KeyQueue&, bool, int64_t) override {}
  void Present(const ScreenBuffer&) override {}
  void Bell() override {}
  int MaxRows() override { return 25; }
  bool HasColour() override { return true; }
};

int PlayTexts(int count, char** texts) {
  RealClockBackend backend;
  const auto speaker = OpenSpeaker([&backend] { return backend.NowUs(); });
  Platform platform(backend, *speaker);
  MusicPlayer player(platform);
  for (int i = 0; i < count; ++i) player.PlayAnsiMusic(texts[i]);
  return 0;
}

}  // namespace
}  // namespace zarpo

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MUSIC-TEXT...\n", argv[0]);
    return 2;
  }
  return zarpo::PlayTexts(argc - 1, argv + 1);
}
