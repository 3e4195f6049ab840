// The codes of two character formats beside the console's escape language, each carried out as one
// step. PCBoard: "@X" and two hex digits sets the attribute (the background digit first, its high
// bit the blink), @X00 keeps the attribute and @XFF takes it back; @CLS@ clears the screen, @POS:n@
// moves to column n, @MORE@ and @PAUSE@ pause as a page mark does, @BEEP@ rings the bell; every
// other "@" is an ordinary byte. Avatar/0: ^L clears the screen in attribute 3; ^Y c n writes c n
// times (n steps); ^V ^A a sets the attribute, ^V ^B turns blinking on, ^V ^C, ^D, ^E and ^F move
// up, down, left and right, ^V ^G clears to the row's end, ^V ^H r c moves to row r, column c.

#include <algorithm>
#include <string_view>

#include "engine/sequence_parameters.h"
#include "engine/viewer.h"

namespace zarpo {

namespace {

constexpr int kLongestPcBoardCode = 12;  // "@POS:" and up to six digits and "@"
constexpr int kLongestAvatarCode = 4;    // ^V ^H row column
constexpr uint8_t kAvatarClear = 12, kAvatarRepeat = 25, kAvatarCommand = 22;
constexpr uint8_t kAvatarClearAttribute = 3;

int HexDigit(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

}  // namespace

// Makes count bytes from Position readable in the block (the file read again from Position when
// they run past it); false when the file ends before them.
bool Viewer::HasBytesAhead(int count) {
  DisplayState& s = state_;
  if (s.Position + count - 1 > s.BlockCount && !FileAtEnd() && s.Position > 1) {
    if (!RefillAt(s.Position)) return false;
    s.Position = 1;
  }
  return s.Position + count - 1 <= s.BlockCount;
}

void Viewer::TakeAttribute(uint8_t attribute) {
  TakePen(attribute & 7, (attribute >> 4) & 7, attribute & 8, (attribute & 0x80) != 0 ? 16 : 0);
}

// The code at the "@" at Position; false when it is no code (the "@" is then an ordinary byte).
bool Viewer::InterpretPcBoardCode() {
  DisplayState& s = state_;
  HasBytesAhead(kLongestPcBoardCode);  // as many as there are
  const int available = s.BlockCount - s.Position + 1;
  const std::string_view text(reinterpret_cast<const char*>(&ByteAt(s.Position)), static_cast<size_t>(available));
  if (text.size() >= 4 && text[1] == 'X') {
    const int high = HexDigit(static_cast<uint8_t>(text[2]));
    const int low = HexDigit(static_cast<uint8_t>(text[3]));
    if (high < 0 || low < 0) return false;
    const auto attribute = static_cast<uint8_t>(high << 4 | low);
    if (attribute == 0x00) {
      saved_attribute_ = Pen{s.PenForeground, s.PenBackground, s.PenBold, s.PenBlink}.Attribute();
    } else if (attribute == 0xFF) {
      TakeAttribute(saved_attribute_);
    } else {
      TakeAttribute(attribute);
    }
    s.Position += 3;
    return true;
  }
  const auto word = [&text](std::string_view code) { return text.starts_with(code); };
  if (word("@CLS@")) {
    platform_.ClearWindow();
    s.Position += 4;
    return true;
  }
  if (word("@BEEP@")) {
    platform_.ConsoleWrite(7);
    s.Position += 5;
    return true;
  }
  if (word("@MORE@") || word("@PAUSE@")) {
    s.Position += word("@MORE@") ? 5 : 6;
    s.PromptShown = true;
    PagePause(s.Nonstop, s.NonstopDelay);
    s.PromptShown = false;
    ApplyPen();
    return true;
  }
  if (word("@POS:")) {
    size_t end = 5;
    int column = 0;
    while (end < text.size() && end < 11 && text[end] >= '0' && text[end] <= '9') {
      column = column * 10 + (text[end] - '0');
      ++end;
    }
    if (end == 5 || end >= text.size() || text[end] != '@') return false;
    const int columns = platform_.WindowColumns();
    platform_.MoveCursor(std::clamp(column, 1, columns), platform_.CursorRow());
    s.Position += static_cast<int>(end);
    return true;
  }
  return false;
}

// The Avatar code at Position (^L, ^Y or ^V); a code that the file ends inside is dropped.
void Viewer::InterpretAvatarCode() {
  DisplayState& s = state_;
  const uint8_t code = ByteAt(s.Position);
  if (code == kAvatarClear) {
    TakeAttribute(kAvatarClearAttribute);
    platform_.ClearWindow();
    return;
  }
  step_ended_on_parameter_ = true;
  if (code == kAvatarRepeat) {
    if (!HasBytesAhead(3)) {
      s.Position = s.BlockCount;
      return;
    }
    const uint8_t character = ByteAt(s.Position + 1);
    const int count = ByteAt(s.Position + 2);
    s.Position += 2;
    for (int written = 0; written < count; ++written) {
      if (written > 0 && s.Paced) platform_.PauseMs(s.StepDelay);  // each character is a step
      platform_.ConsoleWrite(character);
    }
    return;
  }
  if (!HasBytesAhead(2)) {
    s.Position = s.BlockCount;
    return;
  }
  const uint8_t command = ByteAt(s.Position + 1);
  const int column = platform_.CursorColumn(), row = platform_.CursorRow();
  const int columns = platform_.WindowColumns();
  const int rows = platform_.WindowBottom() - platform_.WindowTop() + 1;
  s.Position += 1;
  switch (command) {
    case 1:
      if (!HasBytesAhead(2)) {
        s.Position = s.BlockCount;
        return;
      }
      TakeAttribute(ByteAt(s.Position + 1));
      s.Position += 1;
      break;
    case 2:
      s.PenBlink = 16;
      ApplyPen();
      break;
    case 3:
      if (row > 1) platform_.MoveCursor(column, row - 1);
      break;
    case 4:
      if (row < rows) platform_.MoveCursor(column, row + 1);
      break;
    case 5:
      if (column > 1) platform_.MoveCursor(column - 1, row);
      break;
    case 6:
      if (column < columns) platform_.MoveCursor(column + 1, row);
      break;
    case 7:
      platform_.ClearToLineEnd();
      break;
    case 8:
      if (!HasBytesAhead(3)) {
        s.Position = s.BlockCount;
        return;
      }
      platform_.MoveCursor(ByteAt(s.Position + 2), ByteAt(s.Position + 1));
      s.Position += 2;
      break;
    default:  // no code of Avatar/0: dropped
      break;
  }
}

}  // namespace zarpo
