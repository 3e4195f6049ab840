// Plays the music texts given on its command line, one after another with one music state, through
// the sound card speaker on the real monotonic clock: the program the end-to-end sound check listens
// to. Nothing is shown and no key is read.
#include <cstdio>

#include "engine/music_player.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/headless/real_clock_backend.h"
#include "platform/speaker/sdl_speaker.h"

namespace zarpo {
namespace {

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
