#pragma once
// What a back end shows: the rows of the emulated screen as they are, or the screen scrolled back
// through the rows that scrolled off its top. Scrolled back, the picture above the bottom row (the
// history, then the screen's own rows) is seen as many rows further up; the bottom row, where the
// prompts are, stays. The view holds where its rows are, never a copy of them.

#include <array>
#include <cstddef>

#include "platform/screen.h"
#include "platform/scroll_history.h"

namespace zarpo {

class ScreenView {
 public:
  // The screen as it is (so that a screen is presented as itself).
  ScreenView(const ScreenBuffer& screen);  // NOLINT: a screen converts to its own view
  // The screen scrolled back by rows_back rows, at most ScrollBackLimit(history).
  ScreenView(const ScreenBuffer& screen, const ScrollHistory& history, size_t rows_back);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  const Cell* Row(int row) const { return row_cells_[static_cast<size_t>(row - 1)]; }
  const Cell& At(int column, int row) const { return Row(row)[column - 1]; }
  // The true colours of a row's cells, nullptr for a row without any.
  const TrueColour* ColourRow(int row) const { return row_colours_[static_cast<size_t>(row - 1)]; }
  // A cell's true colours, when it has them.
  const TrueColour* ColoursOfCell(int column, int row) const {
    return TrueColourOf(ColourRow(row), static_cast<size_t>(column - 1), At(column, row));
  }
  // The screen's cursor where it is on the bottom row or the view is not scrolled back; else hidden.
  const CursorState& Cursor() const { return cursor_; }
  size_t RowsBack() const { return rows_back_; }
  // The screen itself, whatever the view shows of it.
  const ScreenBuffer& Live() const { return *live_; }

  // The shown cells and cursor into a screen: a back end's record of what it shows.
  void CopyInto(ScreenBuffer& copy) const;
  ScreenBuffer Copy() const {
    ScreenBuffer copy;
    CopyInto(copy);
    return copy;
  }

 private:
  std::array<const Cell*, kMaxScreenRows> row_cells_{};
  std::array<const TrueColour*, kMaxScreenRows> row_colours_{};
  const ScreenBuffer* live_ = nullptr;
  int rows_ = 0;
  int columns_ = kScreenColumns;
  CursorState cursor_{};
  size_t rows_back_ = 0;
};

// How far back a view of this history reaches: its rows, up to the view's own limit.
size_t ScrollBackLimit(const ScrollHistory& history);

}  // namespace zarpo
