// The music player on texts, one player for all of them, as within one file.

#include <string_view>

#include "engine/music_player.h"
#include "fuzz/fuzz_inputs.h"
#include "fuzz/speaker_probe.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace zarpo::fuzz {

namespace {

constexpr size_t kMusicTextLimit = 255;  // what the interpreter hands over at most
constexpr uint8_t kMusicEnd = 14;
constexpr int64_t kKeyStepMs = 37;

}  // namespace

void RunMusicInput(const uint8_t* data, size_t size) {
  if (size == 0) return;
  HeadlessBackend backend;
  if (data[0] > 0) backend.ScheduleKey((data[0] - 1) * kKeyStepMs, 'x');
  SpeakerProbe speaker;
  Platform platform(backend, speaker);
  MusicPlayer player(platform);

  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!rest.empty()) {
    const size_t end = rest.find(static_cast<char>(kMusicEnd));
    std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (text.size() > kMusicTextLimit) text = text.substr(0, kMusicTextLimit);
    player.PlayAnsiMusic(text);
    if (speaker.Sounding()) FailCheck("the speaker still sounds after a music text");
  }
}

}  // namespace zarpo::fuzz
