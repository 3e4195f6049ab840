#pragma once
// The older window toolkit that the list viewer and its directory browser draw with: direct writes in
// a foreground and background colour, blanked areas, frames and rules, copies of the screen, numbered
// snapshots with their cursor, the cursor's state, a reader that turns keys and mouse actions into one
// code byte, and a one-line upper-casing field editor. It works on the platform's one screen.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zarpo {

// The cursor as the toolkit reads and restores it: position and the scan lines of its shape.
struct CursorRecord {
  uint8_t Column = 1;
  uint8_t Row = 1;
  uint8_t ShapeStart = 6;
  uint8_t ShapeEnd = 7;
};

// Codes of ReadKeyOrMouse beyond the character codes.
namespace KitCode {
constexpr uint8_t MouseUp = 128, MouseDown = 129, MouseLeft = 130, MouseRight = 131;
constexpr uint8_t RightButton = 132, LeftButton = 133;
constexpr uint8_t Escape = 27, Enter = 13;
}  // namespace KitCode

class WindowToolkit {
 public:
  static constexpr int kSnapshotSlots = 10;
  static constexpr uint8_t ShadowAttr = 8;  // dark grey on black
  static constexpr int kButtonSettleMs = 200;

  explicit WindowToolkit(Platform& platform) : platform_(platform) {}

  // Rows of the screen as the toolkit knows them; its copies cover this many rows.
  int KitRows = 25;
  // The pointer must move by more than this many rows or columns before a motion code is given.
  int MouseRowStep = 1;
  int MouseColumnStep = 1;
  // How the last EditUpperLine ended: 13 Enter or the left button, 27 Escape or the right button.
  uint8_t FieldEndKey = 0;

  Platform& Host() { return platform_; }

  // --- Writing: colours are a foreground (128 added blinks) and a background.
  static uint8_t AttributeOf(int foreground, int background) {
    return static_cast<uint8_t>(foreground + 16 * background);
  }
  void WriteAt(int column, int row, int foreground, int background, std::string_view text);
  void BlankArea(int left, int top, int right, int bottom, int foreground, int background);
  // Styles 0 blank, 1 single, 2 double, 3 double sides with single lines across, 4 single sides
  // with double lines across; any other value draws the whole frame with that character.
  void DrawFrame(int left, int top, int right, int bottom, int foreground, int background, int style);
  void DrawFilledFrame(int left, int top, int right, int bottom, int foreground, int background,
                       int style);
  // A horizontal line of the style's across-character from left to right on one row.
  void DrawRule(int left, int right, int row, int foreground, int background, int style);
  // Centred between columns left and right; a text that does not fit starts at left.
  void WriteCenteredBetween(int left, int right, int row, int foreground, int background,
                            std::string_view text);

  // --- Copies of the screen: cells from the top-left cell on, row by row.
  void CopyFromScreen(std::vector<Cell>& buffer, size_t cells) const;
  void CopyToScreen(const std::vector<Cell>& buffer, size_t cells);
  // Slots 1 to 10 hold the whole screen (KitRows rows) with its cursor. A snapshot that the memory
  // cannot hold saves nothing and is noted; restoring an empty slot changes nothing.
  void SnapshotScreen(int slot);
  void RestoreSnapshot(int slot);
  void DiscardSnapshot(int slot);
  bool SnapshotFailed() const { return snapshot_failed_; }

  // --- The cursor.
  CursorRecord ReadCursor() const;
  void PlaceCursor(int column, int row);
  void SetCursorShape(uint8_t start, uint8_t end);
  void HideCursor();

  // --- Input.
  // Waits for one key or mouse action and gives its code: a character 1-255; 128 + scan code for
  // the extended keys with scan codes 15-25, 30-38, 44-50, 59-68, 71-73, 75, 77, 79-127, scan code
  // + 6 for 128-140 (other extended keys are passed over); 128-131 for the pointer moved up, down,
  // left or right (or the wheel turned); 133 the left button, 132 the right button.
  uint8_t ReadKeyOrMouse();
  // Edits a line of at most width visible characters at the position, starting from the initial
  // text shown upper-cased. Enter or the left button return the edited text; Escape or the right
  // button return the text unchanged. FieldEndKey tells which.
  std::string EditUpperLine(int column, int row, int width, std::string_view initial);

  // A failure of the toolkit itself: reported and the program ends.
  [[noreturn]] void FatalError(const std::string& reason);

 private:
  std::optional<uint8_t> CodeOfExtendedKey(uint8_t scan) const;
  std::optional<uint8_t> CodeOfMotion(int columns, int rows) const;
  uint8_t TakeButton(uint16_t button, uint8_t code);
  void DrawField(int column, int row, int width, const std::string& text, size_t caret, size_t& view);
  size_t ScreenCells() const { return static_cast<size_t>(KitRows) * static_cast<size_t>(platform_.Screen().Columns()); }
  void CheckSlot(int slot);

  struct Snapshot {
    std::vector<Cell> Cells;
    CursorState Cursor;
    ScreenBuffer::Place LastChange;  // where the screen was focused, when no cursor shows
    bool Held = false;
  };

  Platform& platform_;
  std::array<Snapshot, kSnapshotSlots> snapshots_{};
  bool snapshot_failed_ = false;
};

}  // namespace zarpo
