/*
 * Gives out a file's bytes by position, whether they come from a regular file on disk, a pack
 * member or standard input. A disk file is read through one read-ahead block; the other two are
 * held whole in memory_. Each way of opening closes what was open before, and Read and Seek then
 * work on the same position_ and size_, with in_memory_ choosing the source.
 */
#include "platform/disk/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/disk/pack_place.h"
#include "platform/disk/path_resolve.h"

namespace zarpo {

BlockFile::OpenResult BlockFile::Open(const std::string& path, PackShelf* shelf) {
  Close();
  const std::string resolved = ResolvePath(path);
  // Non-blocking, so that a named pipe or a device cannot hold the open; refused below anyway.
  const int descriptor = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    // A path into a pack, such as "pack.zip/art.ans", fails with ENOTDIR because pack.zip is a
    // file. The path is passed on as it was given, not as resolved.
    if (errno == ENOTDIR || errno == ENOENT) return OpenPackMember(path, shelf);
    return errno == ENAMETOOLONG ? OpenResult::Missing : OpenResult::Refused;
  }
  struct stat info{};
  // Asks the open descriptor, not the path, so that type, size and identity belong to the very
  // file that will be read.
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return OpenResult::NotRegular;
  }
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  descriptor_ = descriptor;
  size_ = static_cast<uint64_t>(info.st_size);
  position_ = 0;
  // Not zeroed: only bytes read from the file are ever taken from it.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kReadAheadBytes);
  buffer_start_ = 0;
  buffer_bytes_ = 0;
  error_.clear();
  opened_path_ = resolved;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return OpenResult::Opened;
}

BlockFile::OpenResult BlockFile::OpenPackMember(const std::string& path, PackShelf* shelf) {
  PackPlace place;
  const PackPlaceResult found = place.Open(path, shelf);
  if (found == PackPlaceResult::NoPack || found == PackPlaceResult::Missing) return OpenResult::Missing;
  if (found == PackPlaceResult::Damaged) return OpenResult::Damaged;
  if (found == PackPlaceResult::TooLarge) return OpenResult::TooLarge;
  if (found == PackPlaceResult::Encrypted) return OpenResult::Encrypted;
  if (found != PackPlaceResult::Found) return OpenResult::Refused;
  if (place.Member() == nullptr) return OpenResult::NotRegular;  // a directory inside
  switch (place.ReadMember(memory_)) {
    case MemberReadResult::Read:
      break;
    case MemberReadResult::Encrypted:
      return OpenResult::Encrypted;
    case MemberReadResult::TooLarge:
      return OpenResult::TooLarge;
    case MemberReadResult::Damaged:
      return OpenResult::Damaged;
    case MemberReadResult::Missing:
      return OpenResult::Missing;
  }
  // Must come after memory_ is filled, since the size is taken from it.
  StartInMemory();
  opened_path_ = place.DiskPath() + "/" + place.InnerPath();
  return OpenResult::Opened;
}

// Reads to the end before anything is shown, because a pipe has no size to ask for and cannot
// seek.
BlockFile::OpenResult BlockFile::OpenStandardInput() {
  Close();
  // A terminal is a device, not a file: read to its end it would take the keys of the display
  // (which never end) for the file.
  if (isatty(STDIN_FILENO) != 0) return OpenResult::NotRegular;
  // The read-ahead block only carries bytes over to memory_ here; Read does not use it for a
  // source in memory.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kReadAheadBytes);
  uint8_t* block = buffer_.get();
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, block, kReadAheadBytes);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      memory_ = {};
      return OpenResult::Refused;
    }
    // Tested before the bytes are added, so memory_ never grows past the limit; an input of
    // exactly the limit is accepted.
    if (memory_.size() + static_cast<size_t>(got) > kMemberLimitBytes) {
      memory_ = {};
      return OpenResult::TooLarge;
    }
    memory_.insert(memory_.end(), block, block + got);
  }
  StartInMemory();
  opened_path_.clear();
  return OpenResult::Opened;
}

void BlockFile::StartInMemory() {
  in_memory_ = true;
  size_ = memory_.size();
  position_ = 0;
  error_.clear();
  device_ = 0;
  inode_ = 0;
}

// Can be called when nothing is open. The read-ahead block is kept for the next open, but marked
// as holding nothing.
void BlockFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  buffer_bytes_ = 0;
  in_memory_ = false;
  memory_ = {};
}

// True with got below count means the end was reached: 5 bytes asked for at position 8 of 10 give
// 2. On false, got still counts the bytes copied before the failure.
bool BlockFile::Read(uint8_t* destination, size_t count, size_t& got) {
  got = 0;
  if (in_memory_) {
    const uint64_t left = size_ - std::min(position_, size_);
    got = static_cast<size_t>(std::min<uint64_t>(count, left));
    if (got > 0) std::memcpy(destination, memory_.data() + position_, got);
    position_ += got;
    return true;
  }
  if (descriptor_ < 0) {
    error_ = "file is not open";
    return false;
  }
  while (got < count && position_ < size_) {
    // A seek that lands inside the block costs no new read.
    const bool in_buffer =
        position_ >= buffer_start_ && position_ < buffer_start_ + buffer_bytes_;
    if (!in_buffer) {
      ssize_t read_bytes;
      do {
        read_bytes = pread(descriptor_, buffer_.get(), kReadAheadBytes, static_cast<off_t>(position_));
      } while (read_bytes < 0 && errno == EINTR);
      if (read_bytes < 0) {
        error_ = std::strerror(errno);
        return false;
      }
      // With size_ lowered, later reads end here and Seek refuses positions beyond it.
      if (read_bytes == 0) {
        size_ = position_;  // the file was cut short while it was shown
        break;
      }
      buffer_start_ = position_;
      buffer_bytes_ = static_cast<size_t>(read_bytes);
    }
    const size_t offset = static_cast<size_t>(position_ - buffer_start_);
    // With the block at 90 holding 30 bytes and position_ at 100, 20 are at hand; if 8 are wanted,
    // 8 are taken. The bound by size_ matters when the file has grown since it was opened.
    size_t take = buffer_bytes_ - offset;
    if (take > count - got) take = count - got;
    if (take > size_ - position_) take = static_cast<size_t>(size_ - position_);
    std::memcpy(destination + got, buffer_.get() + offset, take);
    got += take;
    position_ += take;
  }
  return true;
}

bool BlockFile::Seek(uint64_t position) {
  if (!IsOpen()) {
    error_ = "file is not open";
    return false;
  }
  // The end itself is a valid position; a Read there succeeds with 0 bytes.
  if (position > size_) {
    error_ = "seek beyond the end of the file";
    return false;
  }
  position_ = position;
  return true;
}

}  // namespace zarpo
