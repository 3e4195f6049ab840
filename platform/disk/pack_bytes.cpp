/*
 * Feeds a pack to libarchive from disk or memory through a list of pieces laid end to end.
 * PackBytes checks ranges and fetches bytes; PackView maps its position to a piece and hands out a
 * block from it. Blocks from memory are passed as pointers without a copy, while those from disk
 * share one buffer that the next read overwrites.
 */
#include "platform/disk/pack_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace zarpo {

namespace {

constexpr size_t kFirstChunkBytes = 16 * 1024;  // after a seek: a header, most often
constexpr size_t kLargestChunkBytes = 1024 * 1024;

}  // namespace

bool PackBytes::OpenFile(const std::string& path) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer before fstat could turn it
  // away.
  descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor_ < 0) return false;
  struct stat info{};
  if (fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor_);
    descriptor_ = -1;
    return false;
  }
  size_ = static_cast<uint64_t>(info.st_size);
  return true;
}

void PackBytes::UseMemory(const std::vector<uint8_t>& bytes) {
  // Only the pointer is kept, so the vector must outlive this object and must not be resized.
  memory_ = bytes.data();
  size_ = bytes.size();
}

PackBytes::~PackBytes() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool PackBytes::ReadAt(uint64_t offset, size_t count, uint8_t* destination) const {
  // Compared by subtraction because offset + count could overflow: with size 100, offset 90 and
  // count 20, 20 > 10 fails.
  if (offset > size_ || count > size_ - offset) return false;
  if (memory_ != nullptr) {
    std::copy_n(memory_ + offset, count, destination);
    return true;
  }
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(descriptor_, destination + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file was cut short meanwhile
    done += static_cast<size_t>(got);
  }
  return true;
}

void PackView::ShowWhole() {
  pieces_.clear();
  // The size is taken now, so the pack must be opened before this call.
  AddRange(0, bytes_.Size());
}

void PackView::AddRange(uint64_t offset, uint64_t length) {
  Piece piece;
  // End() is read before the piece joins the list, which makes it start where the last one stops.
  piece.Start = End();
  piece.Length = length;
  piece.Offset = offset;
  pieces_.push_back(std::move(piece));
}

void PackView::AddBytes(std::string bytes) {
  Piece piece;
  piece.Start = End();
  piece.Length = bytes.size();
  piece.Own = std::move(bytes);
  piece.IsRange = false;
  pieces_.push_back(std::move(piece));
}

la_ssize_t PackView::Read(const void** buffer) {
  // An empty piece holds no position, so it is passed over and cannot be mistaken for the end.
  const auto piece = std::find_if(pieces_.begin(), pieces_.end(), [this](const Piece& p) {
    return position_ >= p.Start && position_ - p.Start < p.Length;
  });
  if (piece == pieces_.end()) return 0;  // the end
  const uint64_t into = position_ - piece->Start;
  const uint64_t left = piece->Length - into;
  if (!piece->IsRange) {
    *buffer = piece->Own.data() + into;
    position_ += left;
    return static_cast<la_ssize_t>(left);
  }
  if (bytes_.Memory() != nullptr) {
    *buffer = bytes_.Memory() + piece->Offset + into;
    position_ += left;
    return static_cast<la_ssize_t>(left);
  }
  // Reads that follow on grow from 16 KiB by doubling and reach 1 MiB at the seventh; a seek or
  // skip starts over.
  chunk_ = chunk_ == 0 ? kFirstChunkBytes : std::min(chunk_ * 2, kLargestChunkBytes);
  const size_t count = static_cast<size_t>(std::min<uint64_t>(left, chunk_));
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kLargestChunkBytes);
  if (!bytes_.ReadAt(piece->Offset + into, count, buffer_.get())) return ARCHIVE_FATAL;
  *buffer = buffer_.get();
  position_ += count;
  return static_cast<la_ssize_t>(count);
}

la_ssize_t PackView::ReadCallback(struct archive*, void* data, const void** buffer) {
  return static_cast<PackView*>(data)->Read(buffer);
}

la_int64_t PackView::SeekCallback(struct archive*, void* data, la_int64_t offset, int whence) {
  auto& view = *static_cast<PackView*>(data);
  const auto end = static_cast<la_int64_t>(view.End());
  la_int64_t target = offset;
  if (whence == SEEK_CUR) target += static_cast<la_int64_t>(view.position_);
  if (whence == SEEK_END) target += end;
  // The end itself is a valid target, and the next read there returns 0.
  if (target < 0 || target > end) return ARCHIVE_FATAL;
  view.position_ = static_cast<uint64_t>(target);
  view.chunk_ = 0;
  return target;
}

la_int64_t PackView::SkipCallback(struct archive*, void* data, la_int64_t request) {
  auto& view = *static_cast<PackView*>(data);
  if (request <= 0) return 0;
  const uint64_t left = view.End() - std::min(view.position_, view.End());
  // A skip stops at the end and reports what it really passed: at 90 of 100 bytes, a request for
  // 30 moves 10 and returns 10.
  const uint64_t skipped = std::min<uint64_t>(static_cast<uint64_t>(request), left);
  view.position_ += skipped;
  view.chunk_ = 0;
  return static_cast<la_int64_t>(skipped);
}

}  // namespace zarpo
