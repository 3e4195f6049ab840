// Playing ANSI music texts: the note notation command by command, or a whole text as a sound effect.
// Every time reaches PauseMs as whole milliseconds 0..65535 and every frequency reaches StartTone as
// whole hertz 0..65535, whatever the text asks for.
#include "engine/music_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace zarpo {

namespace {

constexpr int kDefaultOctave = 4;
constexpr int kHighestOctave = 6;
constexpr int kLastNote = 84;
constexpr int kLongestPause = 64;  // P takes 1..64
constexpr double kQuarterNote = 0.25;
constexpr double kNormal = 0.875;
constexpr double kLegato = 1.0;
constexpr double kStaccato = 0.75;
constexpr double kDotFactor = 1.5;
constexpr double kLongestMs = 65535;
constexpr double kHighestHz = 65535;
constexpr double kLargestCount = 65535;
constexpr double kToneTimeUnitMs = 54;     // a sound effect's tone time counts in these
constexpr double kPauseStepsPerUnit = 4;   // its pauses count in quarters of 1 ms waits
constexpr double kLowestSweepHz = 37;      // a falling sweep turns upward at this frequency
constexpr size_t kEffectFields = 7;

// What hostile sound effects may cost. Counts of 65535 cycles x 65535 repetitions with pauses of
// 65535 ms each would sound for millennia and, with zero-length cycles, cost billions of steps, so an
// effect ends after one minute of its own waits or after 65535 cycles in all, whichever comes first.
// A minute is far beyond any effect that sounds like one; the cycle cap only bites on cycles that
// take no time (and so make no sound), and keeps the work of one effect to some 10^5 steps.
constexpr long long kEffectTimeLimitMs = 60'000;
constexpr uint32_t kEffectCycleLimit = 65'535;
// And all the effects of one file together: five minutes of waits and four effects' worth of cycles,
// so that a file of thousands of effects cannot hold the viewer for hours, nor cost billions of steps.
constexpr long long kFileEffectTimeLimitMs = 300'000;
constexpr uint32_t kFileEffectCycleLimit = 4 * kEffectCycleLimit;

char UpperCase(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// Milliseconds for PauseMs: truncated toward zero into 0..65535 (not a number: 0).
long long TruncatedMs(double milliseconds) {
  if (!(milliseconds > 0)) return 0;
  return static_cast<long long>(std::min(milliseconds, kLongestMs));
}

// A value rounded to the nearest whole number (halves away from zero) within 0..ceiling.
double RoundedWithin(double value, double ceiling) {
  if (!(value > 0)) return 0;
  return std::min(std::round(value), ceiling);
}

long long RoundedMs(double milliseconds) {
  return static_cast<long long>(RoundedWithin(milliseconds, kLongestMs));
}

unsigned RoundedHz(double hertz) { return static_cast<unsigned>(RoundedWithin(hertz, kHighestHz)); }

uint16_t RoundedCount(double count) {
  return static_cast<uint16_t>(RoundedWithin(count, kLargestCount));
}

unsigned FrequencyOfNote(long long note) {
  return note >= 1 && note <= kLastNote ? NoteFrequencies[static_cast<size_t>(note)] : 0;
}

// A decimal number with optional sign, fraction and exponent, filling the whole field. Anything else
// (an empty field, stray characters, "inf", "nan", a value beyond the floating-point range) is none.
bool ReadDecimal(std::string_view field, double& value) {
  bool negative = false;
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  if (field.empty() || !(IsDigit(field.front()) || field.front() == '.')) return false;
  double parsed = 0;
  const auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), parsed, std::chars_format::general);
  if (error != std::errc{} || end != field.data() + field.size() || !std::isfinite(parsed)) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

void AssignEffectField(SoundEffectParams& effect, size_t index, double value) {
  switch (index) {
    case 0: effect.StartFrequency = value; break;
    case 1: effect.ToneTime = value * kToneTimeUnitMs; break;
    case 2: effect.CycleCount = RoundedCount(value); break;
    case 3: effect.CyclePause = RoundedCount(value / kPauseStepsPerUnit); break;
    case 4: effect.FrequencyStep = value; break;
    case 5: effect.RepetitionCount = RoundedCount(value); break;
    default: effect.RepetitionPause = RoundedCount(value / kPauseStepsPerUnit); break;
  }
}

}  // namespace

// The player's private copy of a text, read from left to right; past its end it reads blanks.
class MusicPlayer::MusicText {
 public:
  explicit MusicText(std::string_view text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek() const { return position_ < text_.size() ? text_[position_] : ' '; }
  char Take() {
    const char character = Peek();
    ++position_;
    return character;
  }
  // The digits that follow at once, as many as there are (none: 0). The value saturates at the
  // largest 64-bit number, which every command treats the same as any larger one.
  uint64_t TakeNumber() {
    constexpr uint64_t kCeiling = std::numeric_limits<uint64_t>::max();
    uint64_t number = 0;
    while (IsDigit(Peek())) {
      const auto digit = static_cast<uint64_t>(Take() - '0');
      number = number > (kCeiling - digit) / 10 ? kCeiling : number * 10 + digit;
    }
    return number;
  }
  bool IsSoundEffect() const { return text_.find(';') != std::string::npos; }
  std::string_view Whole() const { return text_; }

 private:
  std::string text_;
  size_t position_ = 0;
};

// How much a sound effect may still cost: its own waits in milliseconds and its cycles.
class MusicPlayer::EffectBudget {
 public:
  EffectBudget(long long milliseconds, uint32_t cycles)
      : granted_ms_(milliseconds), granted_cycles_(cycles), remaining_ms_(milliseconds),
        remaining_cycles_(cycles) {}
  long long SpentMs() const { return granted_ms_ - remaining_ms_; }
  uint32_t SpentCycles() const { return granted_cycles_ - remaining_cycles_; }
  // The part of a wait that the effect may still spend.
  long long Grant(long long milliseconds) {
    const long long granted = std::min(milliseconds, remaining_ms_);
    remaining_ms_ -= granted;
    return granted;
  }
  bool TakeCycle() {
    if (remaining_cycles_ == 0 || Spent()) return false;
    --remaining_cycles_;
    return true;
  }
  bool Spent() const { return remaining_ms_ <= 0; }

 private:
  long long granted_ms_;
  uint32_t granted_cycles_;
  long long remaining_ms_;
  uint32_t remaining_cycles_;
};

// --- The notation ------------------------------------------------------------------------------

void MusicPlayer::PlayAnsiMusic(std::string_view text) {
  MusicText music(text);
  while (!music.AtEnd()) {
    if (platform_.KeyWaiting()) break;  // the key is left for the viewer
    if (!CarryOutCommand(music)) break;
  }
  platform_.StopTone();
}

bool MusicPlayer::CarryOutCommand(MusicText& music) {
  const char command = UpperCase(music.Take());
  switch (command) {
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G':
      PlayLetterNote(music, command);
      break;
    case 'N': PlayNumberedNote(music.TakeNumber()); break;
    case 'O': SetOctave(music.Take()); break;
    case '>': state_.Octave = std::min(state_.Octave + 1, kHighestOctave); break;
    case '<': state_.Octave = std::max(state_.Octave - 1, 0); break;
    case 'L': SetLength(music.TakeNumber()); break;
    case 'T': SetTempo(music.TakeNumber()); break;
    case 'P': PlayPause(music.TakeNumber()); break;
    case 'M': SetArticulation(music.Take()); break;  // not upper-cased: only "N", "L", "S" count
    default:
      if (music.IsSoundEffect()) {
        PlaySoundEffect(ReadSoundEffect(music.Whole()));
        return false;
      }
      break;
  }
  return true;
}

void MusicPlayer::PlayLetterNote(MusicText& music, char letter) {
  long long note = 12LL * state_.Octave + LetterSemitones[static_cast<size_t>(letter - 'A')] + 1;
  const char accidental = music.Peek();
  if (accidental == '#' || accidental == '+') {
    ++note;
    music.Take();
  } else if (accidental == '-') {
    --note;
    music.Take();
  }
  double length = state_.Length;
  if (music.Peek() >= '1' && music.Peek() <= '9') {
    length = 1.0 / static_cast<double>(music.TakeNumber());
  }
  double factor = 1.0;
  while (music.Peek() == '.') {
    factor *= kDotFactor;
    music.Take();
  }
  NoteTimes times = TimesOf(length);
  times.SoundingMs = TruncatedMs(static_cast<double>(times.SoundingMs) * factor);
  SoundNote(FrequencyOfNote(note), times);
}

void MusicPlayer::PlayNumberedNote(uint64_t number) {
  if (number >= 1 && number <= static_cast<uint64_t>(kLastNote)) {
    SoundNote(FrequencyOfNote(static_cast<long long>(number)), TimesOf(state_.Length));
    return;
  }
  // A rest (N0, N alone, and a number past the table): the sounding part of a default note.
  platform_.PauseMs(
      TruncatedMs(state_.Articulation * state_.Tempo * (state_.Length / kQuarterNote)));
}

void MusicPlayer::PlayPause(uint64_t number) {
  const auto parts =
      static_cast<double>(std::clamp<uint64_t>(number, 1, static_cast<uint64_t>(kLongestPause)));
  platform_.PauseMs(TruncatedMs((1.0 / parts / kQuarterNote) * state_.Tempo));
}

void MusicPlayer::SetOctave(char digit) {
  state_.Octave = digit >= '0' && digit <= '0' + kHighestOctave ? digit - '0' : kDefaultOctave;
}

void MusicPlayer::SetLength(uint64_t number) {
  if (number > 0) state_.Length = 1.0 / static_cast<double>(number);
}

void MusicPlayer::SetTempo(uint64_t number) {
  if (number > 0) state_.Tempo = (60.0 / static_cast<double>(number)) * 1000.0;  // 0: unchanged
}

void MusicPlayer::SetArticulation(char mode) {
  if (mode == 'N') state_.Articulation = kNormal;
  if (mode == 'L') state_.Articulation = kLegato;
  if (mode == 'S') state_.Articulation = kStaccato;
}

MusicPlayer::NoteTimes MusicPlayer::TimesOf(double length) const {
  const double whole = (length / kQuarterNote) * state_.Tempo;
  return {TruncatedMs(whole * state_.Articulation),
          TruncatedMs((1.0 - state_.Articulation) * whole)};
}

void MusicPlayer::SoundNote(unsigned hertz, NoteTimes times) {
  if (hertz > 0) platform_.StartTone(hertz);  // a note number outside the table sounds nothing
  platform_.PauseMs(times.SoundingMs);
  platform_.StopTone();
  platform_.PauseMs(times.SilentMs);
}

// --- Sound effects -----------------------------------------------------------------------------

SoundEffectParams ReadSoundEffect(std::string_view text) {
  std::string numbers;
  for (const char character : text) {
    if (character != ' ') numbers += character;
  }
  numbers.erase(0, 2);
  SoundEffectParams effect;
  size_t index = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = numbers.find(';', start);
    const std::string_view field = std::string_view(numbers).substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    double value = 0;
    if (ReadDecimal(field, value)) AssignEffectField(effect, index, value);
    if (end == std::string::npos) break;
    index = std::min(index + 1, kEffectFields - 1);
    start = end + 1;
  }
  return effect;
}

// A key waiting ends the effect and is left for the viewer, as between notes.
void MusicPlayer::PlaySoundEffect(const SoundEffectParams& effect) {
  EffectBudget budget(std::min(kEffectTimeLimitMs, kFileEffectTimeLimitMs - file_effect_ms_spent_),
                      std::min(kEffectCycleLimit, kFileEffectCycleLimit - file_effect_cycles_spent_));
  const unsigned repetitions = std::max<unsigned>(effect.RepetitionCount, 1);
  for (unsigned repetition = 0; repetition < repetitions; ++repetition) {
    if (!PlayEffectRepetition(effect, budget)) break;
  }
  file_effect_ms_spent_ += budget.SpentMs();
  file_effect_cycles_spent_ += budget.SpentCycles();
  platform_.StopTone();
}

bool MusicPlayer::PlayEffectRepetition(const SoundEffectParams& effect, EffectBudget& budget) {
  const unsigned cycles = std::max<unsigned>(effect.CycleCount, 1);
  double frequency = effect.StartFrequency;
  double step = effect.FrequencyStep;
  for (unsigned cycle = 0; cycle < cycles; ++cycle) {
    if (platform_.KeyWaiting() || !budget.TakeCycle()) return false;
    platform_.StartTone(RoundedHz(frequency));
    if (!PauseWithin(RoundedMs(effect.ToneTime), budget)) return false;
    if (effect.CyclePause > 0) {
      if (effect.ToneTime < kToneTimeUnitMs) platform_.StopTone();  // else it sounds on
      if (!WaitInSteps(effect.CyclePause, budget)) return false;
    }
    if (frequency <= kLowestSweepHz) step = std::fabs(effect.FrequencyStep);
    frequency += step;
  }
  if (effect.RepetitionPause > 0) {
    platform_.StopTone();
    return WaitInSteps(effect.RepetitionPause, budget);
  }
  return true;
}

// One wait of an effect, cut to what the effect may still spend; false when nothing is left.
bool MusicPlayer::PauseWithin(long long milliseconds, EffectBudget& budget) {
  platform_.PauseMs(budget.Grant(milliseconds));
  return !budget.Spent();
}

// A pause as 1 ms waits, ending as soon as a key is waiting; false when it ended early.
bool MusicPlayer::WaitInSteps(uint32_t steps, EffectBudget& budget) {
  for (uint32_t step = 0; step < steps; ++step) {
    if (platform_.KeyWaiting() || !PauseWithin(1, budget)) return false;
  }
  return true;
}

}  // namespace zarpo
