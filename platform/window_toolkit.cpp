/*
 * Draws text, frames and fields on the platform's one screen, keeps numbered copies of it and
 * turns keys and mouse actions into codes. Drawing goes through the platform with the two colours
 * packed into one attribute byte, while the copies and the cursor methods change the screen buffer
 * directly and mark it with Touch. SnapshotScreen has to fill a slot before RestoreSnapshot does
 * anything, and DiscardSnapshot gives its memory back. ReadKeyOrMouse and EditUpperLine each loop
 * on platform events until one of them ends the wait.
 */
#include "platform/window_toolkit.h"

#include <algorithm>
#include <cstdlib>

#include "platform/frames.h"

namespace zarpo {

namespace {

// Styles 0-4 of the frames; any other style is drawn with its own character code.
FrameCharacters FrameOfKitStyle(int style) {
  FrameCharacters frame{};
  if (FrameOfStyle(style, frame)) return frame;
  // The style number itself becomes the character, cut to a byte: style 35 draws corners, sides
  // and rules with '#'.
  const auto character = static_cast<uint8_t>(style);
  return {character, character, character, character, character, character};
}

constexpr uint8_t kFieldAttribute = 15 + 16 * 1;  // white on blue

// Only a to z change; accented letters above 127 keep their byte.
uint8_t UpperCased(uint8_t character) {
  return character >= 'a' && character <= 'z' ? static_cast<uint8_t>(character - 'a' + 'A') : character;
}

// Leaves out control codes and 127, and codes above 255, so narrowing an accepted key to a byte in
// EditUpperLine loses nothing.
bool IsFieldCharacter(uint16_t code) { return (code >= 32 && code <= 126) || (code >= 128 && code <= 255); }

}  // namespace

// --- Writing ------------------------------------------------------------------------------------

void WindowToolkit::WriteAt(int column, int row, int foreground, int background, std::string_view text) {
  platform_.WriteAt(column, row, AttributeOf(foreground, background), text);
}

void WindowToolkit::BlankArea(int left, int top, int right, int bottom, int foreground, int background) {
  platform_.FillArea(left, top, right, bottom, AttributeOf(foreground, background), ' ');
}

void WindowToolkit::DrawFrame(int left, int top, int right, int bottom, int foreground, int background,
                              int style) {
  DrawFrameOn(platform_.Screen(), left, top, right, bottom, AttributeOf(foreground, background),
              FrameOfKitStyle(style));
}

void WindowToolkit::DrawFilledFrame(int left, int top, int right, int bottom, int foreground,
                                    int background, int style) {
  // The blanks cover the border cells too, so the frame has to be drawn after them.
  BlankArea(left, top, right, bottom, foreground, background);
  DrawFrame(left, top, right, bottom, foreground, background, style);
}

void WindowToolkit::DrawRule(int left, int right, int row, int foreground, int background, int style) {
  // Without this test a negative length would turn into a huge size_t. Columns 3 to 7 give 5
  // characters.
  if (right < left) return;
  const std::string line(static_cast<size_t>(right - left + 1), static_cast<char>(FrameOfKitStyle(style).Across));
  WriteAt(left, row, foreground, background, line);
}

void WindowToolkit::WriteCenteredBetween(int left, int right, int row, int foreground, int background,
                                         std::string_view text) {
  const int length = static_cast<int>(text.size());
  const int room = right - left + 1;
  // An odd spare cell goes to the right: 11 characters between columns 1 and 80 leave 69 cells, so
  // the text starts at 1 + 34 = 35.
  const int column = length < room ? left + (room - length) / 2 : left;
  WriteAt(column, row, foreground, background, text);
}

// --- Copies of the screen -----------------------------------------------------------------------

void WindowToolkit::CopyFromScreen(std::vector<Cell>& buffer, size_t cells) const {
  const auto& screen = platform_.Screen().Cells();
  cells = std::min(cells, screen.size());
  buffer.assign(screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(cells));
}

void WindowToolkit::CopyToScreen(const std::vector<Cell>& buffer, size_t cells) {
  ScreenBuffer& screen = platform_.Screen();
  // The smallest of the three counts keeps the copy inside both the buffer and the screen; cells
  // beyond it stay as they are.
  cells = std::min({cells, buffer.size(), screen.Cells().size()});
  std::copy_n(buffer.begin(), cells, screen.Cells().begin());
  screen.Touch();
}

void WindowToolkit::CheckSlot(int slot) {
  // The closing bracket in the message ends the one that FatalError opens.
  if (slot < 1 || slot > kSnapshotSlots) FatalError("Invalid screen number)");
}

void WindowToolkit::SnapshotScreen(int slot) {
  CheckSlot(slot);
  Snapshot& snapshot = snapshots_[static_cast<size_t>(slot - 1)];
  // The slot's old copy goes first, so its memory counts as free in the test below. When the new
  // copy does not fit, the slot is left empty.
  DiscardSnapshot(slot);
  // A cell counts as two bytes: 25 rows of 80 columns take 4000.
  const size_t bytes = ScreenCells() * 2;
  if (platform_.LargestFreeBlock() < bytes) {
    snapshot_failed_ = true;
    return;
  }
  platform_.TakeMemory(bytes);
  CopyFromScreen(snapshot.Cells, ScreenCells());
  snapshot.Cursor = platform_.Screen().Cursor();
  snapshot.LastChange = platform_.Screen().LastChange();
  snapshot.Held = true;
}

void WindowToolkit::RestoreSnapshot(int slot) {
  CheckSlot(slot);
  const Snapshot& snapshot = snapshots_[static_cast<size_t>(slot - 1)];
  if (!snapshot.Held) return;
  // The slot stays held, so the same snapshot can be restored again until it is discarded or
  // replaced.
  CopyToScreen(snapshot.Cells, snapshot.Cells.size());
  platform_.Screen().Cursor() = snapshot.Cursor;
  // Set after the copy, so that the saved place stands whatever the copy's Touch did.
  platform_.Screen().SetLastChange(snapshot.LastChange);
}

void WindowToolkit::DiscardSnapshot(int slot) {
  CheckSlot(slot);
  Snapshot& snapshot = snapshots_[static_cast<size_t>(slot - 1)];
  // An empty slot has no memory to give back, which makes a second discard harmless.
  if (!snapshot.Held) return;
  // The amount comes from the size of Cells, so this must run before the clear.
  platform_.GiveMemory(snapshot.Cells.size() * 2);
  snapshot.Cells.clear();
  snapshot.Cells.shrink_to_fit();
  snapshot.Held = false;
}

// --- The cursor ---------------------------------------------------------------------------------

CursorRecord WindowToolkit::ReadCursor() const {
  const CursorState& cursor = platform_.Screen().Cursor();
  // A hidden cursor reads as a start line past the character cell, as on the adapter.
  const auto start = static_cast<uint8_t>(cursor.Visible ? cursor.ShapeStart : cursor.ShapeStart | 0x20);
  return {static_cast<uint8_t>(cursor.Column), static_cast<uint8_t>(cursor.Row), start, cursor.ShapeEnd};
}

void WindowToolkit::PlaceCursor(int column, int row) {
  // Positions count from 1. One outside the screen is ignored, not moved to the nearest edge.
  if (column < 1 || column > platform_.Screen().Columns() || row < 1 || row > platform_.Screen().Rows()) return;
  CursorState& cursor = platform_.Screen().Cursor();
  cursor.Column = column;
  cursor.Row = row;
  platform_.Screen().Touch();
}

void WindowToolkit::SetCursorShape(uint8_t start, uint8_t end) {
  CursorState& cursor = platform_.Screen().Cursor();
  // The low five bits are the line and bit 0x20 is the hidden mark, so ReadCursor's values can be
  // passed back: a hidden cursor with start 6 reads as 38, which sets 6 and hidden again.
  cursor.ShapeStart = static_cast<uint8_t>(start & 0x1F);
  cursor.ShapeEnd = end;
  // A start line past the character cell hides the cursor, as on the adapter.
  cursor.Visible = (start & 0x20) == 0;
  platform_.Screen().Touch();
}

void WindowToolkit::HideCursor() { SetCursorShape(0x20, 0); }

// --- Input --------------------------------------------------------------------------------------

std::optional<uint8_t> WindowToolkit::CodeOfExtendedKey(uint8_t scan) const {
  const bool in_high_range = (scan >= 15 && scan <= 25) || (scan >= 30 && scan <= 38) ||
                             (scan >= 44 && scan <= 50) || (scan >= 59 && scan <= 68) ||
                             (scan >= 71 && scan <= 73) || scan == 75 || scan == 77 ||
                             (scan >= 79 && scan <= 127);
  // Scan 59 gives 187, and the highest, 127, gives 255, which still fits the byte.
  if (in_high_range) return static_cast<uint8_t>(128 + scan);
  // Adding 128 would overflow a byte here, so these move up by 6 instead: 128 gives 134 and 140
  // gives 146.
  if (scan >= 128 && scan <= 140) return static_cast<uint8_t>(scan + 6);
  return std::nullopt;
}

std::optional<uint8_t> WindowToolkit::CodeOfMotion(int columns, int rows) const {
  // Rows are tested before columns, so a diagonal move that passes both steps counts as up or
  // down. With a step of 1 the pointer has to move 2 rows.
  if (rows < -MouseRowStep) return KitCode::MouseUp;
  if (rows > MouseRowStep) return KitCode::MouseDown;
  if (columns < -MouseColumnStep) return KitCode::MouseLeft;
  if (columns > MouseColumnStep) return KitCode::MouseRight;
  return std::nullopt;
}

uint8_t WindowToolkit::TakeButton(uint16_t button, uint8_t code) {
  // One click gives one code: presses of the same button that arrive while it settles are dropped.
  platform_.PauseMs(kButtonSettleMs);
  // Discarding comes after the pause; before it, the presses made during the pause would still be
  // waiting for the next read.
  platform_.DiscardWaiting(button);
  return code;
}

uint8_t WindowToolkit::ReadKeyOrMouse() {
  // The pointer counts from where it is when the wait starts: motion before it is forgotten.
  platform_.DiscardWaitingMotion();
  int columns = 0;
  int rows = 0;
  for (;;) {
    const uint16_t event = platform_.ReadInputEvent();
    if (IsMotionCode(event)) {
      // Small motions add up over several events, and opposite ones cancel out, until the sum
      // passes a step.
      columns += MotionColumns(event);
      rows += MotionRows(event);
      if (const auto code = CodeOfMotion(columns, rows)) return *code;
    } else if (event == KeyCode::WheelUp) {
      return KitCode::MouseUp;
    } else if (event == KeyCode::WheelDown) {
      return KitCode::MouseDown;
    } else if (event == KeyCode::LeftButton) {
      return TakeButton(event, KitCode::LeftButton);
    } else if (event == KeyCode::RightButton) {
      return TakeButton(event, KitCode::RightButton);
    } else if (event >= KeyCode::Extended) {
      // An offset above 255 is no scan code and would be cut to a wrong one by the cast.
      if (event - KeyCode::Extended > 255) continue;
      if (const auto code = CodeOfExtendedKey(static_cast<uint8_t>(event - KeyCode::Extended))) {
        return *code;
      }
    } else if (event != 0) {
      return static_cast<uint8_t>(event);
    }
  }
}

void WindowToolkit::DrawField(int column, int row, int width, const std::string& text, size_t caret,
                              size_t& view) {
  // The field shows a window of the text that holds the caret.
  const auto visible = static_cast<size_t>(width);
  // The view moves only as far as the caret needs. With width 10 and view 0, caret 10 moves the
  // view to 1, which puts the caret in the field's last column.
  if (caret < view) view = caret;
  if (caret >= view + visible) view = caret - visible + 1;
  std::string shown = text.substr(std::min(view, text.size()), visible);
  // The padding wipes characters left from a longer text after a deletion.
  shown.resize(visible, ' ');
  platform_.WriteAt(column, row, kFieldAttribute, shown);
  CursorState& cursor = platform_.Screen().Cursor();
  cursor.Column = column + static_cast<int>(caret - view);
  cursor.Row = row;
  platform_.Screen().Touch();
}

std::string WindowToolkit::EditUpperLine(int column, int row, int width, std::string_view initial) {
  if (width < 1) width = 1;
  // The field ends at the screen's last column at the latest: width 10 from column 75 of 80
  // becomes 6.
  if (column + width - 1 > platform_.Screen().Columns()) width = platform_.Screen().Columns() - column + 1;
  std::string text;
  for (const char character : initial) text += static_cast<char>(UpperCased(static_cast<uint8_t>(character)));
  // Typing keeps to the field's width; a longer starting text is kept whole.
  const size_t longest = std::max(static_cast<size_t>(width), text.size());
  size_t caret = text.size();
  size_t view = 0;
  bool inserting = true;
  // The whole cursor state is kept, because the field moves the cursor and makes it visible; both
  // ways out of the loop put it back.
  const CursorState cursor_before = platform_.Screen().Cursor();
  platform_.Screen().Cursor().Visible = true;
  std::string result;
  for (;;) {
    DrawField(column, row, width, text, caret, view);
    const uint16_t key = platform_.ReadKeyEvent();
    if (key == KeyCode::Enter || key == KeyCode::LeftButton) {
      FieldEndKey = KitCode::Enter;
      result = text;
      break;
    }
    if (key == KeyCode::Escape || key == KeyCode::RightButton) {
      FieldEndKey = KitCode::Escape;
      // The caller's own text comes back, with its lower-case letters, not the upper-cased copy.
      result = std::string(initial);
      break;
    }
    if (key == KeyCode::Backspace) {
      if (caret > 0) text.erase(--caret, 1);
    } else if (key == ExtendedKey(Scan::Delete)) {
      if (caret < text.size()) text.erase(caret, 1);
    } else if (key == ExtendedKey(Scan::Left)) {
      if (caret > 0) --caret;
    } else if (key == ExtendedKey(Scan::Right)) {
      if (caret < text.size()) ++caret;
    } else if (key == ExtendedKey(Scan::Home)) {
      caret = 0;
    } else if (key == ExtendedKey(Scan::End)) {
      caret = text.size();
    } else if (key == ExtendedKey(Scan::Insert)) {
      inserting = !inserting;
    } else if (IsFieldCharacter(key)) {
      const char character = static_cast<char>(UpperCased(static_cast<uint8_t>(key)));
      // Overwriting does not lengthen the text, so it needs no length test. At the end of the text
      // there is nothing to overwrite, and the key is inserted if there is room.
      if (!inserting && caret < text.size()) {
        text[caret++] = character;
      } else if (text.size() < longest) {
        text.insert(caret++, 1, character);
      }
    }
  }
  platform_.Screen().Cursor() = cursor_before;
  platform_.Screen().Touch();
  return result;
}

void WindowToolkit::FatalError(const std::string& reason) {
  platform_.Fatal("Fatal Error (WinTTT -- " + reason);
  std::exit(2);  // a fatal handler that returns still ends the program
}

}  // namespace zarpo
