// The toolkit's one-line field editor on a field placed, sized and started from the input, edited by
// the input's keys.

#include <algorithm>
#include <array>
#include <string>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/input_bytes.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/window_toolkit.h"

namespace zarpo::fuzz {

namespace {

// Runs one edit of a one-line field on a painted headless screen and aborts through FailCheck if
// an invariant breaks. The input's first bytes place and size the field and give its starting
// text, and what remains becomes scripted keys. A copy of the screen taken before the edit is the
// reference for the cursor and for the cells outside the field.
constexpr int kRows = 25;
// Key bytes 0-15: the editing keys, the ends of an edit and the pointer; any other byte that key.
constexpr std::array<uint16_t, 16> kTableKeys = {
    ExtendedKey(Scan::Left),   ExtendedKey(Scan::Right),  ExtendedKey(Scan::Home),
    ExtendedKey(Scan::End),    KeyCode::Backspace,        ExtendedKey(Scan::Delete),
    ExtendedKey(Scan::Insert), KeyCode::Enter,            KeyCode::Escape,
    KeyCode::LeftButton,       KeyCode::RightButton,      KeyCode::WheelUp,
    KeyCode::WheelDown,        MotionCode(3, 1),          ExtendedKey(Scan::Up),
    ExtendedKey(Scan::F1)};

uint16_t KeyOfByte(uint8_t byte) { return byte < kTableKeys.size() ? kTableKeys[byte] : byte; }

bool IsTypedCharacter(uint8_t byte) { return (byte >= 32 && byte <= 126) || byte >= 128; }

}  // namespace

void RunFieldInput(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  const int column = 1 + in.Byte() % kScreenColumns;
  const int width = in.Byte() % 90;  // from none to wider than the screen
  const int row = 1 + in.Byte() % kRows;
  const std::string initial = in.Text(in.Byte());
  HeadlessBackend backend;
  backend.SetMaxRows(kRows);
  // Testing Empty before each Byte matters: a spent input yields zeros, which would count as Left
  // keys.
  for (int64_t at_ms = 0; !in.Empty(); at_ms += 10) backend.ScheduleKey(at_ms, KeyOfByte(in.Byte()));

  Platform platform(backend, backend);
  // Each row gets its own letter, b in row 1 to z in row 25, so text landing in the wrong row
  // shows up.
  for (int r = 1; r <= kRows; ++r) platform.WriteAt(1, r, 0x17, std::string(kScreenColumns, static_cast<char>('a' + r)));
  platform.MoveCursor(5, 5);
  const ScreenBuffer before = platform.Screen();
  WindowToolkit kit(platform);
  const std::string edited = kit.EditUpperLine(column, row, width, initial);

  // A width of 0 still counts as one cell, and the right screen edge cuts the field: in the last
  // column even width 89 leaves 1.
  const int shown = std::min(std::max(width, 1), kScreenColumns - column + 1);
  if (kit.FieldEndKey == KitCode::Escape) {
    if (edited != initial) FailCheck("Escape did not give back the initial text");
  } else if (kit.FieldEndKey == KitCode::Enter) {
    // Starting text longer than the field may stay: with 5 cells shown, 8 initial characters allow
    // 8, but 3 allow only 5.
    if (edited.size() > std::max(static_cast<size_t>(shown), initial.size())) {
      FailCheck("typing made the text longer than the field");
    }
    std::string upper = initial;
    // Only a to z are folded, so other initial bytes, control codes included, stay acceptable in
    // the result.
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    for (const char c : edited) {
      if (c >= 'a' && c <= 'z') FailCheck("a lower-case letter in the edited text");
      if (!IsTypedCharacter(static_cast<uint8_t>(c)) && upper.find(c) == std::string::npos) {
        FailCheck("a byte in the edited text that was neither typed nor there at the start");
      }
    }
  } else {
    FailCheck("the edit ended with neither Enter nor Escape");
  }
  const ScreenBuffer& after = platform.Screen();
  if (after.Cursor() != before.Cursor()) FailCheck("the edit did not put the cursor back");
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      // The right bound is exclusive: column 10 with 5 cells covers 10 to 14.
      const bool in_field = r == row && c >= column && c < column + shown;
      if (!in_field && !(after.At(c, r) == before.At(c, r))) FailCheck("the edit wrote outside its field");
    }
  }
}

}  // namespace zarpo::fuzz
