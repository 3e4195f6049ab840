#pragma once
// The rows that scrolled off the top of the screen during the display of one file, oldest first, as
// cells of the screen's width (with the true colours of the cells that have them). They are kept in
// blocks, so that a long picture never moves what it holds, and only the newest rows up to a limit
// stay: a PNG picture keeps every row of its file, a scroll-back view its last ones. The limit counts
// rows of 80 cells: a wider screen keeps as many cells, in fewer rows.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/screen.h"

namespace zarpo {

// The rows of 80 cells a scroll-back view keeps (the limit of every run that writes no picture).
constexpr size_t kViewHistoryRows = 10'000;

// How many rows of this width hold as many cells as rows_of_80 rows of 80 (at least one).
size_t RowsOfWidth(size_t rows_of_80, int columns);

class ScrollHistory {
 public:
  explicit ScrollHistory(size_t limit = kViewHistoryRows) : limit_(limit), row_limit_(limit) {}

  // The limit in rows of 80 cells; drops the oldest rows beyond the new limit.
  void SetLimit(size_t rows_of_80);
  // The rows of the history's own width that the limit keeps.
  size_t RowLimit() const { return row_limit_; }
  void Clear();
  // The width of the rows taken from now on; the history is cleared.
  void SetColumns(int columns);
  int Columns() const { return columns_; }
  // Takes a row of Columns() cells and, when the row has them, its true colours.
  void Append(const Cell* row, const TrueColour* colours = nullptr);

  size_t Size() const { return size_; }
  // Whether any row kept has true colours.
  bool HasTrueColours() const;
  // Every row taken since the last Clear, those dropped for the limit included.
  uint64_t Taken() const { return taken_; }
  // The row at index, 0 being the oldest kept.
  const Cell* Row(size_t index) const {
    const size_t at = first_ + index;
    return blocks_[at >> block_shift_].data() + (at & block_mask_) * static_cast<size_t>(columns_);
  }
  // The true colours of that row, nullptr where none of its block's rows had any.
  const TrueColour* ColourRow(size_t index) const {
    const size_t at = first_ + index;
    const std::vector<TrueColour>& block = colour_blocks_[at >> block_shift_];
    return block.empty() ? nullptr : block.data() + (at & block_mask_) * static_cast<size_t>(columns_);
  }

 private:
  static constexpr size_t kBlockCells = 1024 * kScreenColumns;
  void DropOldest();

  size_t limit_;
  size_t row_limit_;  // the limit in rows of the history's width
  int columns_ = kScreenColumns;
  // The rows of a block: a power of two, as near to kBlockCells cells as that gives.
  int block_shift_ = 10;
  size_t block_rows_ = size_t{1} << block_shift_;
  size_t block_mask_ = block_rows_ - 1;
  std::deque<std::vector<Cell>> blocks_;
  std::deque<std::vector<TrueColour>> colour_blocks_;  // empty for a block without colours
  std::vector<Cell> spare_;  // a dropped block, kept for the next one a long display needs
  size_t first_ = 0;  // where the oldest row is in the first block
  size_t size_ = 0;
  uint64_t taken_ = 0;
};

}  // namespace zarpo
