/*
 * Stores appended rows in a queue of equal-sized blocks and forgets the oldest once the limit is
 * reached. A row's position is first_ plus its index: the high bits pick the block, the low bits
 * the row inside it. Append fills the last block, DropOldest advances first_ through the front
 * one, and colour_blocks_ grows and shrinks in step with blocks_. Set the width before appending,
 * because SetColumns empties the history.
 */
#include "platform/scroll_history.h"

#include <algorithm>

namespace zarpo {

size_t RowsOfWidth(size_t rows_of_80, int columns) {
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  if (width <= static_cast<size_t>(kScreenColumns)) return rows_of_80;
  // Dividing first keeps a huge limit from overflowing, with the same rounded-down result: 10000
  // rows at width 132 give 75 * 80 + 100 * 80 / 132 = 6060.
  return std::max<size_t>(1, rows_of_80 / width * kScreenColumns + rows_of_80 % width * kScreenColumns / width);
}

bool ScrollHistory::HasTrueColours() const {
  return std::any_of(colour_blocks_.begin(), colour_blocks_.end(),
                     [](const std::vector<TrueColour>& block) { return !block.empty(); });
}

void ScrollHistory::SetLimit(size_t rows_of_80) {
  limit_ = rows_of_80;
  row_limit_ = RowsOfWidth(limit_, columns_);
  while (size_ > RowLimit()) DropOldest();
}

void ScrollHistory::Clear() {
  blocks_.clear();
  spare_.clear();
  colour_blocks_.clear();
  first_ = 0;
  size_ = 0;
  taken_ = 0;
}

void ScrollHistory::SetColumns(int columns) {
  Clear();
  columns_ = std::clamp(columns, 1, kMaxScreenColumns);
  // Finds the largest power of two of rows that fits kBlockCells: 1024 at width 80, 512 at width
  // 132.
  block_shift_ = 0;
  while ((size_t{2} << block_shift_) * static_cast<size_t>(columns_) <= kBlockCells) ++block_shift_;
  block_rows_ = size_t{1} << block_shift_;
  block_mask_ = block_rows_ - 1;
  row_limit_ = RowsOfWidth(limit_, columns_);
}

void ScrollHistory::Append(const Cell* row, const TrueColour* colours) {
  ++taken_;
  // Without this, a zero limit at 80 columns would call DropOldest on an empty history.
  if (limit_ == 0) return;
  if (size_ == RowLimit()) DropOldest();
  const size_t at = first_ + size_;
  const size_t width = static_cast<size_t>(columns_);
  if ((at >> block_shift_) == blocks_.size()) {
    if (spare_.size() == block_rows_ * width) {
      blocks_.push_back(std::move(spare_));  // the block dropped last, taken again
      spare_.clear();
    } else {
      blocks_.emplace_back(block_rows_ * width);
    }
    colour_blocks_.emplace_back();
  }
  const size_t offset = (at & block_mask_) * width;
  Cell* const into = blocks_.back().data() + offset;
  if (width == static_cast<size_t>(kScreenColumns)) {
    std::copy_n(row, kScreenColumns, into);  // the usual row: a copy of known size, the hot path
  } else {
    std::copy_n(row, width, into);
  }
  std::vector<TrueColour>& colour_block = colour_blocks_.back();
  if (colours != nullptr && std::any_of(colours, colours + width, [](const TrueColour& c) { return c.Present; })) {
    // Earlier rows of the block get default entries, which count as having no colours.
    if (colour_block.empty()) colour_block.resize(block_rows_ * width);
    std::copy_n(colours, width, colour_block.begin() + static_cast<std::ptrdiff_t>(offset));
  } else if (!colour_block.empty()) {
    std::fill_n(colour_block.begin() + static_cast<std::ptrdiff_t>(offset), width, TrueColour{});
  }
  ++size_;
}

void ScrollHistory::DropOldest() {
  --size_;
  if (++first_ == block_rows_) {
    spare_ = std::move(blocks_.front());
    blocks_.pop_front();
    colour_blocks_.pop_front();
    first_ = 0;
  }
  if (size_ == 0) {
    blocks_.clear();
    colour_blocks_.clear();
    first_ = 0;
  }
}

}  // namespace zarpo
