#include "platform/scroll_history.h"

#include <algorithm>

namespace zarpo {

void ScrollHistory::SetLimit(size_t rows) {
  limit_ = rows;
  while (size_ > limit_) DropOldest();
}

void ScrollHistory::Clear() {
  blocks_.clear();
  first_ = 0;
  size_ = 0;
  taken_ = 0;
}

void ScrollHistory::Append(const Cell* row) {
  ++taken_;
  if (limit_ == 0) return;
  if (size_ == limit_) DropOldest();
  const size_t at = first_ + size_;
  if (at / kBlockRows == blocks_.size()) blocks_.push_back(std::make_unique<Block>());
  std::copy_n(row, kScreenColumns, (*blocks_[at / kBlockRows])[at % kBlockRows].begin());
  ++size_;
}

void ScrollHistory::DropOldest() {
  --size_;
  if (++first_ == kBlockRows) {
    blocks_.pop_front();
    first_ = 0;
  }
  if (size_ == 0) {
    blocks_.clear();
    first_ = 0;
  }
}

}  // namespace zarpo
