#include "platform/screen_view.h"

#include <algorithm>

namespace zarpo {

size_t ScrollBackLimit(const ScrollHistory& history) { return std::min(history.Size(), kViewHistoryRows); }

ScreenView::ScreenView(const ScreenBuffer& screen) : live_(&screen), rows_(screen.Rows()), cursor_(screen.Cursor()) {
  for (int row = 1; row <= rows_; ++row) row_cells_[static_cast<size_t>(row - 1)] = &screen.At(1, row);
}

ScreenView::ScreenView(const ScreenBuffer& screen, const ScrollHistory& history, size_t rows_back)
    : ScreenView(screen) {
  rows_back_ = std::min(rows_back, ScrollBackLimit(history));
  if (rows_back_ == 0) return;
  // The picture's rows are the history's, then the screen's above its bottom row; the view's top row
  // is rows_back rows above where the screen's top row is in them.
  const size_t first = history.Size() - rows_back_;
  for (int row = 1; row < rows_; ++row) {
    const size_t line = first + static_cast<size_t>(row - 1);
    row_cells_[static_cast<size_t>(row - 1)] =
        line < history.Size() ? history.Row(line) : &screen.At(1, static_cast<int>(line - history.Size()) + 1);
  }
  if (cursor_.Row != rows_) cursor_.Visible = false;
}

void ScreenView::CopyInto(ScreenBuffer& copy) const {
  if (copy.Rows() != rows_) copy.SetRows(rows_);
  for (int row = 1; row <= rows_; ++row) std::copy_n(Row(row), kScreenColumns, &copy.At(1, row));
  copy.Cursor() = cursor_;
  copy.Touch();
}

}  // namespace zarpo
