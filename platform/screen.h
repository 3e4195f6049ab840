#pragma once
// The emulated PC text screen: 80 columns by 25, 43 or 50 rows of character/attribute cells, with its
// cursor. Every console and toolkit operation reads and writes only this screen; a back end shows it.

#include <array>
#include <cstdint>

namespace zarpo {

constexpr int kScreenColumns = 80;
constexpr int kMaxScreenRows = 50;

struct Cell {
  uint8_t Character = ' ';
  uint8_t Attribute = 7;  // foreground + 16 * background, + 128 blink
  bool operator==(const Cell&) const = default;
};

struct CursorState {
  int Column = 1;  // 1-based screen column
  int Row = 1;     // 1-based screen row
  bool Visible = true;
  uint8_t ShapeStart = 6;  // scan lines of the cursor block
  uint8_t ShapeEnd = 7;
  bool operator==(const CursorState&) const = default;
};

// One row of the screen's cells.
using CellRow = std::array<Cell, kScreenColumns>;

class ScreenBuffer {
 public:
  ScreenBuffer() { Clear(7); }

  int Rows() const { return rows_; }
  // Changes the row count; the whole screen becomes blank light grey on black, cursor home.
  void SetRows(int rows);

  Cell& At(int column, int row) { return cells_[Index(column, row)]; }
  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    Cell& cell = At(column, row);
    if (cell.Character == character && cell.Attribute == attribute) return;
    cell.Character = character;
    cell.Attribute = attribute;
    last_change_ = {column, row};
  }
  void Clear(uint8_t attribute);

  CursorState& Cursor() { return cursor_; }
  const CursorState& Cursor() const { return cursor_; }

  // The cell that Put changed last (column 0: none since the row count was set): where a display
  // that shows only a part of the screen looks while the cursor is hidden.
  struct Place {
    int Column = 0;
    int Row = 0;
    bool operator==(const Place&) const = default;
  };
  Place LastChange() const { return last_change_; }
  void SetLastChange(Place place) { last_change_ = place; }

  // Counts every change so that a back end can tell whether anything needs presenting.
  uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }

  // Takes over another screen's cells, rows and cursor, counting as a change.
  void CopyContentsFrom(const ScreenBuffer& other) {
    cells_ = other.cells_;
    rows_ = other.rows_;
    cursor_ = other.cursor_;
    last_change_ = other.last_change_;
    Touch();
  }

  const std::array<Cell, kScreenColumns * kMaxScreenRows>& Cells() const { return cells_; }
  std::array<Cell, kScreenColumns * kMaxScreenRows>& Cells() { return cells_; }

 private:
  static int Index(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }

  std::array<Cell, kScreenColumns * kMaxScreenRows> cells_{};
  int rows_ = 25;
  CursorState cursor_{};
  Place last_change_{};
  uint64_t generation_ = 0;
};

}  // namespace zarpo
