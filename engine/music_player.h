#pragma once
// The ANSI music player: music texts in a notation of notes, rests, octaves, lengths,
// tempo and articulation, or sound effects given as numbers separated by ";", sounded on the speaker.

#include <cstdint>
#include <string_view>

#include "engine/music_tables.h"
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
  void ResetMusicState() {
    state_ = MusicState{};
    file_effect_ms_spent_ = 0;
    file_effect_cycles_spent_ = 0;
  }
  const MusicState& State() const { return state_; }

 private:
  class MusicText;
  class EffectBudget;
  struct NoteTimes {
    long long SoundingMs;
    long long SilentMs;
  };

  // The notation.
  bool CarryOutCommand(MusicText& music);  // false: the text turned out to be a sound effect
  void PlayLetterNote(MusicText& music, char letter);
  void PlayNumberedNote(uint64_t number);
  void PlayPause(uint64_t number);
  void SetOctave(char digit);
  void SetLength(uint64_t number);
  void SetTempo(uint64_t number);
  void SetArticulation(char mode);
  NoteTimes TimesOf(double length) const;
  void SoundNote(unsigned hertz, NoteTimes times);

  // Sound effects.
  void PlaySoundEffect(const SoundEffectParams& effect);
  bool PlayEffectRepetition(const SoundEffectParams& effect, EffectBudget& budget);
  bool PauseWithin(long long milliseconds, EffectBudget& budget);
  bool WaitInSteps(uint32_t steps, EffectBudget& budget);

  Platform& platform_;
  MusicState state_;
  // What the sound effects since the last reset (the file's) have cost, against the file's limits.
  long long file_effect_ms_spent_ = 0;
  uint32_t file_effect_cycles_spent_ = 0;
};

// The seven numbers of a sound effect text: blanks removed, the first two characters dropped, the
// rest split at ";"; a field that is not a decimal number leaves its parameter at 0.
SoundEffectParams ReadSoundEffect(std::string_view text);

}  // namespace zarpo
