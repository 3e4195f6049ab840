#pragma once
// The ANSI music player: music texts in the PLAY-style notation of notes, rests, octaves, lengths,
// tempo and articulation, or sound effects given as numbers separated by ";", sounded on the speaker.

#include <string_view>

#include "platform/platform.h"

namespace zarpo {

struct MusicState {
  int Octave = 4;              // 0..6
  double Length = 0.25;        // default note length, fraction of a whole note
  double Tempo = 500.0;        // milliseconds per quarter note
  double Articulation = 0.875; // fraction of a note's time that sounds
};

class MusicPlayer {
 public:
  explicit MusicPlayer(Platform& platform) : platform_(platform) {}

  // Plays one collected music text; returns when it is done, when a key is waiting, or after a sound
  // effect. The speaker is off on return.
  void PlayAnsiMusic(std::string_view text);
  void ResetMusicState() { state_ = MusicState{}; }
  const MusicState& State() const { return state_; }

 private:
  Platform& platform_;
  MusicState state_;
};

}  // namespace zarpo
