#pragma once
// The rows that scrolled off the top of the screen during the display of one file, oldest first, as
// cells (160 bytes a row). They are kept in blocks, so that a long picture never moves what it holds,
// and only the newest rows up to a limit stay: a PNG picture keeps every row of its file, a scroll-back
// view its last ones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/screen.h"

namespace zarpo {

// The rows a scroll-back view keeps (the limit of every run that writes no picture).
constexpr size_t kViewHistoryRows = 10'000;

class ScrollHistory {
 public:
  explicit ScrollHistory(size_t limit = kViewHistoryRows) : limit_(limit) {}

  // Drops the oldest rows beyond the new limit.
  void SetLimit(size_t rows);
  void Clear();
  void Append(const Cell* row);

  size_t Size() const { return size_; }
  // Every row taken since the last Clear, those dropped for the limit included.
  uint64_t Taken() const { return taken_; }
  // The row at index, 0 being the oldest kept.
  const Cell* Row(size_t index) const {
    const size_t at = first_ + index;
    return (*blocks_[at / kBlockRows])[at % kBlockRows].data();
  }

 private:
  static constexpr size_t kBlockRows = 1024;
  using Block = std::array<CellRow, kBlockRows>;
  void DropOldest();

  size_t limit_;
  std::deque<std::unique_ptr<Block>> blocks_;
  size_t first_ = 0;  // where the oldest row is in the first block
  size_t size_ = 0;
  uint64_t taken_ = 0;
};

}  // namespace zarpo
