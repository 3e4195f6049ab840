#include "engine/music_player.h"

namespace zarpo {

void MusicPlayer::PlayAnsiMusic(std::string_view /*text*/) { platform_.StopTone(); }

}  // namespace zarpo
