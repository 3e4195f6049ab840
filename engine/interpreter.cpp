// The ANSI escape interpreter: one step is an ordinary byte, a whole escape sequence or a whole music
// text, carried out on the console.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/sequence_parameters.h"
#include "engine/viewer.h"

namespace zarpo {

namespace {

// Final characters of a sequence; a sequence's kind is the 1-based place of its final character.
constexpr std::string_view kFinalCharacters = "msuABCDHJKMfhlpRn";
constexpr int kBrokenOff = 18;  // a CR or Ctrl-Z came before any final character
constexpr int kMusicKind = 11;

// The kind that each byte ends a sequence with (0: it does not end one), looked up once per byte.
constexpr std::array<uint8_t, 256> kSequenceKinds = [] {
  std::array<uint8_t, 256> kinds{};
  for (size_t place = 0; place < kFinalCharacters.size(); ++place) {
    kinds[static_cast<uint8_t>(kFinalCharacters[place])] = static_cast<uint8_t>(place + 1);
  }
  kinds[26] = kBrokenOff;
  kinds[13] = kBrokenOff;
  return kinds;
}();

int SequenceKindOf(uint8_t byte) { return kSequenceKinds[byte]; }

}  // namespace

bool Viewer::IsEscSubstitute(uint8_t byte) const {
  return byte == 249 || byte == 250 || byte == 96 || byte == state_.EscTranslate;
}

// A page mark: Ctrl-E right after CR LF in the file, or after a LF alone under the newline rule.
bool Viewer::IsPageMarkAt(int index) {
  if (ByteAt(index) != 5 || FileByteAt(index - 1) != 10) return false;
  return FileByteAt(index - 2) == 13 || state_.LineFeed == LineFeedRule::Newline;
}

// A byte carried out on the console: under the newline rule a LF goes to column 1 first, as CR LF.
void Viewer::WriteConsoleByte(uint8_t byte) {
  if (byte == 10 && state_.LineFeed == LineFeedRule::Newline) platform_.ConsoleWrite(13);
  platform_.ConsoleWrite(byte);
}

void Viewer::ApplyPen() {
  platform_.SetForeground(state_.PenForeground + state_.PenBold + state_.PenBlink);
  platform_.SetBackground(state_.PenBackground);
}

void Viewer::InterpretStep() {
  DisplayState& s = state_;
  ++s.Position;
  step_ended_on_parameter_ = false;

  if (IsPageMarkAt(s.Position)) {
    s.PromptShown = true;
    PagePause(s.Nonstop, s.NonstopDelay);
    s.PromptShown = false;
    ApplyPen();
    if (s.LastKey == kEscape || s.Position >= s.BlockCount) return;
    ++s.Position;
  }

  if (s.Paced) platform_.PauseMs(s.StepDelay);

  const uint8_t first = ByteAt(s.Position);
  if (first == 249 || first == 250 || first == 96) CheckEscSubstitute();
  if (ByteAt(s.Position) == s.EscTranslate) CheckEscSubstitute();

  const uint8_t byte = ByteAt(s.Position);
  if (format_.Format == FileFormat::PcBoard && byte == '@' && InterpretPcBoardCode()) return;
  if (format_.Format == FileFormat::Avatar && (byte == 12 || byte == 22 || byte == 25)) {
    InterpretAvatarCode();
    return;
  }
  if (byte != kEscape) {
    if (byte == 12) {
      platform_.ClearWindow();
    } else if (byte != 26) {
      WriteConsoleByte(byte);
    }
    return;
  }
  if (ReadSequence()) CarryOutSequence();
}

void Viewer::CheckEscSubstitute() {
  DisplayState& s = state_;
  if (s.Position == s.BlockCount && !FileAtEnd()) {
    if (!RefillAt(s.Position)) return;
    s.Position = 1;
  }
  if (s.Position < s.BlockCount && ByteAt(s.Position + 1) == '[') ByteAt(s.Position) = kEscape;
}

bool Viewer::ReadSequence() {
  DisplayState& s = state_;
  s.SequenceKind = 0;
  s.SequenceStart = s.Position;
  for (;;) {
    while (s.Position < s.BlockCount) {
      s.SequenceKind = SequenceKindOf(ByteAt(++s.Position));
      if (s.SequenceKind != 0) break;
    }
    if (s.SequenceKind != 0) break;
    // The sequence runs on past the block.
    if (FileAtEnd()) {
      s.Position = s.BlockCount;  // dropped: the file ended inside it
      return false;
    }
    if (s.SequenceStart == 1 && s.BlockCount == kBlockBytes) {
      // No final character within a whole block of its ESC: it cannot be read. Its bytes are dropped
      // and the display goes on after them.
      s.Position = s.BlockCount;
      return false;
    }
    if (!RefillAt(s.SequenceStart)) return false;
    s.SequenceStart = 1;
    s.Position = 1;  // the ESC; scanning goes on after it
  }
  if (s.SequenceKind == kMusicKind) {
    CollectMusic();
    return false;
  }
  const int first = s.SequenceStart + 2;
  if (first < s.Position) {
    s.ParameterText.assign(reinterpret_cast<const char*>(&ByteAt(first)), static_cast<size_t>(s.Position - first));
  } else {
    s.ParameterText.clear();
  }
  return true;
}

void Viewer::CarryOutSequence() {
  DisplayState& s = state_;
  if (s.SequenceKind == kBrokenOff) return;  // the CR or Ctrl-Z is consumed with it
  const char final_character = kFinalCharacters[static_cast<size_t>(s.SequenceKind - 1)];
  switch (final_character) {
    case 'm':
      SelectGraphicRendition();
      break;
    case 's':
      s.SavedColumn = static_cast<uint16_t>(platform_.CursorColumn());
      s.SavedRow = static_cast<uint8_t>(platform_.CursorRow());
      break;
    case 'u':
      platform_.MoveCursor(s.SavedColumn, s.SavedRow);
      break;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      MoveCursorBy(final_character);
      break;
    case 'H':
    case 'f':
      PositionCursor();
      break;
    case 'J':
      if (s.ParameterText == "2") platform_.ClearWindow();
      break;
    case 'K':
      platform_.ClearToLineEnd();
      break;
    case 'p':
      // Key redefinition is not carried out; the speaker says so instead.
      platform_.StartTone(900);
      platform_.PauseMs(250);
      platform_.StartTone(500);
      platform_.PauseMs(250);
      platform_.StopTone();
      break;
    default:  // h, l, R, n: modes, reports and requests are read and dropped
      break;
  }
}

void Viewer::MoveCursorBy(char direction) {
  const int count = ParameterNumber(state_.ParameterText, 1);
  const int column = platform_.CursorColumn();
  const int row = platform_.CursorRow();
  switch (direction) {
    case 'A':
      platform_.MoveCursor(column, count < row ? row - count : 1);
      break;
    case 'B':
      platform_.MoveCursor(column, row + count < platform_.ScreenRows() ? row + count : platform_.ScreenRows());
      break;
    case 'C':
      platform_.MoveCursor(column + count < platform_.ScreenColumns() ? column + count : platform_.ScreenColumns(), row);
      break;
    default:
      platform_.MoveCursor(count < column ? column - count : 1, row);
      break;
  }
}

void Viewer::PositionCursor() {
  const std::string_view text = state_.ParameterText;
  const size_t separator = text.find(';');
  if (separator == std::string_view::npos) {
    platform_.MoveCursor(1, ParameterNumber(text, 1));
    return;
  }
  int row = ParameterNumber(text.substr(0, separator), 0);
  const int column = ParameterNumber(text.substr(separator + 1), 0);
  if (column == 0) platform_.ConsoleWrite(7);
  if (row == 0) row = 1;
  platform_.MoveCursor(column, row);
}

void Viewer::SelectGraphicRendition() {
  DisplayState& s = state_;
  Pen pen{s.PenForeground, s.PenBackground, s.PenBold, s.PenBlink};
  ForEachRenditionItem(s.ParameterText, [&pen](int number) { pen.Change(number); });
  TakePen(pen.Foreground, pen.Background, pen.Bold, pen.Blink);
}

// The pen makes the whole attribute, so applying it once after a rendition's last item is the same
// as after every item.
void Viewer::TakePen(uint8_t foreground, uint8_t background, uint8_t bold, uint8_t blink) {
  DisplayState& s = state_;
  s.PenForeground = foreground;
  s.PenBackground = background;
  s.PenBold = bold;
  s.PenBlink = blink;
  ApplyPen();
}

}  // namespace zarpo
