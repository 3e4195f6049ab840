#include "platform/screen_view.h"

#include <algorithm>

namespace zarpo {

size_t ScrollBackLimit(const ScrollHistory& history) {
  return std::min(history.Size(), RowsOfWidth(kViewHistoryRows, history.Columns()));
}

ScreenView::ScreenView(const ScreenBuffer& screen)
    : live_(&screen), rows_(screen.Rows()), columns_(screen.Columns()), cursor_(screen.Cursor()) {
  for (int row = 1; row <= rows_; ++row) {
    row_cells_[static_cast<size_t>(row - 1)] = &screen.At(1, row);
    row_colours_[static_cast<size_t>(row - 1)] = screen.ColourRow(row);
  }
}

ScreenView::ScreenView(const ScreenBuffer& screen, const ScrollHistory& history, size_t rows_back)
    : ScreenView(screen) {
  // A history of another width (taken before the screen changed) has nothing to show beside it.
  rows_back_ = history.Columns() == columns_ ? std::min(rows_back, ScrollBackLimit(history)) : 0;
  if (rows_back_ == 0) return;
  // The picture's rows are the history's, then the screen's above its bottom row; the view's top row
  // is rows_back rows above where the screen's top row is in them.
  const size_t first = history.Size() - rows_back_;
  for (int row = 1; row < rows_; ++row) {
    const size_t line = first + static_cast<size_t>(row - 1);
    const size_t at = static_cast<size_t>(row - 1);
    if (line < history.Size()) {
      row_cells_[at] = history.Row(line);
      row_colours_[at] = history.ColourRow(line);
    } else {
      const int screen_row = static_cast<int>(line - history.Size()) + 1;
      row_cells_[at] = &screen.At(1, screen_row);
      row_colours_[at] = screen.ColourRow(screen_row);
    }
  }
  if (cursor_.Row != rows_) cursor_.Visible = false;
}

void ScreenView::CopyInto(ScreenBuffer& copy) const {
  if (copy.Rows() != rows_) copy.SetRows(rows_);
  if (copy.Columns() != columns_) copy.SetColumns(columns_);
  const size_t width = static_cast<size_t>(columns_);
  const bool colours = std::any_of(row_colours_.begin(), row_colours_.begin() + rows_,
                                   [](const TrueColour* row) { return row != nullptr; });
  if (colours) copy.MakeColourPlane();
  for (int row = 1; row <= rows_; ++row) {
    std::copy_n(Row(row), width, &copy.At(1, row));
    if (TrueColour* into = copy.ColourRow(row); into != nullptr) {
      const TrueColour* from = ColourRow(row);
      if (from != nullptr) {
        std::copy_n(from, width, into);
      } else {
        std::fill_n(into, width, TrueColour{});
      }
    }
  }
  copy.Cursor() = cursor_;
  copy.Touch();
}

}  // namespace zarpo
