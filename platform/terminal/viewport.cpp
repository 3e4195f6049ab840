/*
 * Maps a screen onto a terminal that may be too small for it. When rows are hidden, the terminal's
 * last line stays on the screen's last row and the lines above show a band that scrolls. Follow
 * moves the normal position after a given cell, while Look keeps a separate one, so looking around
 * leaves the followed position untouched.
 */
#include "platform/terminal/viewport.h"

#include <algorithm>

namespace zarpo {

void Viewport::Fit(int terminal_lines, int terminal_columns, int screen_rows, int screen_columns) {
  terminal_lines_ = std::max(terminal_lines, 2);
  terminal_columns_ = std::max(terminal_columns, 1);
  screen_rows_ = std::max(screen_rows, 1);
  screen_columns_ = std::max(screen_columns, 1);
  Clamp(top_, left_);
  Clamp(look_top_, look_left_);
}

void Viewport::Clamp(int& top, int& left) const {
  top = std::clamp(top, 1, LowestTop());
  left = std::clamp(left, 1, LastLeft());
}

int Viewport::ColumnStep() const { return std::max(1, terminal_columns_ / 4); }

void Viewport::Follow(int column, int row) {
  // The last row is left out because it has its fixed line wherever the band stands.
  if (RowsHidden() && row >= 1 && row < screen_rows_) {
    if (row < top_) top_ = row;
    if (row > top_ + BandRows() - 1) top_ = row - BandRows() + 1;
  }
  if (ColumnsHidden() && column >= 1 && column <= screen_columns_) {
    const int right = left_ + Width() - 1;
    // Moving by at least ColumnStep avoids a shift at each new column: on 80 columns, going one
    // past the edge moves the view by 20. The Clamp below trims any overshoot.
    if (column < left_) left_ -= std::max(left_ - column, ColumnStep());
    if (column > right) left_ += std::max(column - right, ColumnStep());
  }
  Clamp(top_, left_);
}

void Viewport::Home() {
  top_ = 1;
  left_ = 1;
}

bool Viewport::Look(int rows, int columns) {
  int top = BandTop() + rows;
  int left = FirstColumn() + columns;
  Clamp(top, left);
  if (top == BandTop() && left == FirstColumn()) return false;
  look_top_ = top;
  look_left_ = left;
  looking_ = true;
  return true;
}

bool Viewport::StopLooking() {
  const bool moves = looking_ && (look_top_ != top_ || look_left_ != left_);
  looking_ = false;
  return moves;
}

int Viewport::ScreenRowOn(int line) const {
  if (!RowsHidden()) return line;
  return line == terminal_lines_ ? screen_rows_ : BandTop() + line - 1;
}

bool Viewport::Place(int column, int row, int& terminal_column, int& terminal_line) const {
  terminal_column = column - FirstColumn() + 1;
  if (terminal_column < 1 || terminal_column > Width() || row < 1 || row > screen_rows_) return false;
  if (!RowsHidden()) {
    terminal_line = row;
    return true;
  }
  if (row == screen_rows_) {
    terminal_line = terminal_lines_;
    return true;
  }
  // Written even when the row lies outside the band, so the line counts only if the result is
  // true.
  terminal_line = row - BandTop() + 1;
  return terminal_line >= 1 && terminal_line <= BandRows();
}

}  // namespace zarpo
