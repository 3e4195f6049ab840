#pragma once
// The emulated PC text screen: 80 columns (up to kMaxScreenColumns for a picture that declares its
// width) by 25, 43 or 50 rows of character/attribute cells, with its cursor. Every console and toolkit
// operation reads and writes only this screen; a back end shows it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarpo {

constexpr int kScreenColumns = 80;  // the screen's usual width, the one every program screen is laid out in
constexpr int kMaxScreenColumns = 2048;
constexpr int kMaxScreenRows = 50;

struct Cell {
  uint8_t Character = ' ';
  uint8_t Attribute = 7;  // foreground + 16 * background, + 128 blink
  bool operator==(const Cell&) const = default;
};

// A cell's own 24-bit colours (0xRRGGBB), drawn in place of its attribute's palette colours. They hold
// only while the cell is still the one they were put with: whatever writes the cell over (a prompt, a
// menu) shows in its attribute again, and a menu that puts the cell back brings its colours back.
struct TrueColour {
  Cell Put{0, 0};
  bool Present = false;
  uint32_t Foreground = 0;
  uint32_t Background = 0;
  bool operator==(const TrueColour&) const = default;
  bool HoldsFor(const Cell& cell) const { return Present && cell == Put; }
};

// The true colours of a cell, when it has them; nullptr otherwise. row is a row of a colour plane
// (nullptr when the row has none), index the cell's place in it.
inline const TrueColour* TrueColourOf(const TrueColour* row, size_t index, const Cell& cell) {
  if (row == nullptr || !row[index].HoldsFor(cell)) return nullptr;
  return &row[index];
}

// The VGA palette colour nearest to a 24-bit colour, of the palette's first `colours` entries: what a
// cell shows where true colours cannot be.
uint8_t NearestVgaColour(uint32_t rgb, int colours = 16);

// One row of cells of the usual 80-column screen (pictures made of rows, tests).
using CellRow = std::array<Cell, kScreenColumns>;

struct CursorState {
  int Column = 1;  // 1-based screen column
  int Row = 1;     // 1-based screen row
  bool Visible = true;
  uint8_t ShapeStart = 6;  // scan lines of the cursor block
  uint8_t ShapeEnd = 7;
  bool operator==(const CursorState&) const = default;
};

class ScreenBuffer {
 public:
  ScreenBuffer() { Resize(); }

  int Rows() const { return rows_; }
  // Changes the row count; the whole screen becomes blank light grey on black, cursor home.
  void SetRows(int rows);
  int Columns() const { return columns_; }
  // Changes the width (1 to kMaxScreenColumns); the whole screen becomes blank, cursor home.
  void SetColumns(int columns);

  Cell& At(int column, int row) { return cells_[Index(column, row)]; }
  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    Cell& cell = At(column, row);
    if (cell.Character == character && cell.Attribute == attribute) return;
    cell.Character = character;
    cell.Attribute = attribute;
    last_change_ = {column, row};
  }
  // A cell in its own 24-bit colours (0xRRGGBB); its attribute is the nearest VGA colours, which is
  // what a display without true colours shows.
  void PutTrueColour(int column, int row, uint8_t character, uint32_t foreground_rgb, uint32_t background_rgb);
  void Clear(uint8_t attribute);

  // The plane of true colours, a TrueColour for each cell, or empty while no cell has any.
  bool HasTrueColours() const { return !colours_.empty(); }
  const TrueColour* ColourRow(int row) const {
    return colours_.empty() ? nullptr : &colours_[Index(1, row)];
  }
  TrueColour* ColourRow(int row) { return colours_.empty() ? nullptr : &colours_[Index(1, row)]; }
  const TrueColour* ColoursOfCell(int column, int row) const {
    return TrueColourOf(ColourRow(row), static_cast<size_t>(column - 1), At(column, row));
  }
  // Makes the plane (every cell without colours) where there is none yet.
  void MakeColourPlane();
  // Drops the plane: no cell has true colours any more.
  void DropColourPlane() { colours_.clear(); }
  const std::vector<TrueColour>& Colours() const { return colours_; }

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

  // Takes over another screen's cells, shape and cursor, counting as a change.
  void CopyContentsFrom(const ScreenBuffer& other) {
    cells_ = other.cells_;
    colours_ = other.colours_;
    rows_ = other.rows_;
    columns_ = other.columns_;
    cursor_ = other.cursor_;
    last_change_ = other.last_change_;
    Touch();
  }

  // Every cell, row after row, Columns() cells a row.
  const std::vector<Cell>& Cells() const { return cells_; }
  std::vector<Cell>& Cells() { return cells_; }

 private:
  size_t Index(int column, int row) const {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) + static_cast<size_t>(column - 1);
  }
  void Resize();

  std::vector<Cell> cells_;
  std::vector<TrueColour> colours_;
  int rows_ = 25;
  int columns_ = kScreenColumns;
  CursorState cursor_{};
  Place last_change_{};
  uint64_t generation_ = 0;
};

}  // namespace zarpo
