#pragma once
// A file read in blocks (open, seek, block read, position, size, end of file, close). Only a regular
// file opens, and only for reading. Reads of a file on disk go through one fixed read-ahead buffer,
// so that small block reads cost no system call each and memory stays the same whatever the file's
// size. A member of a pack and standard input are read whole into memory when they are opened (at
// most kMemberLimitBytes) and then read from there the same way.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zarpo {

class PackShelf;

class BlockFile {
 public:
  // Encrypted, TooLarge and Damaged: a member of a pack that cannot be read for that reason.
  enum class OpenResult { Opened, Missing, NotRegular, Refused, Encrypted, TooLarge, Damaged };

  BlockFile() = default;
  ~BlockFile() { Close(); }
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  // The name is resolved without regard to case. A member of a pack is found through shelf when one
  // is given (a pack read for a listing is not read again to open its member).
  OpenResult Open(const std::string& path, PackShelf* shelf = nullptr);
  // Standard input, read to its end (TooLarge past the limit, Refused on a read error, NotRegular
  // when it is a terminal).
  OpenResult OpenStandardInput();
  bool IsOpen() const { return descriptor_ >= 0 || in_memory_; }
  void Close();

  // Reads up to count bytes at the position; got says how many came (0 at the end). False on a
  // read error; error then names it.
  bool Read(uint8_t* destination, size_t count, size_t& got);
  bool Seek(uint64_t position);
  // Makes the file end at this position (when it is before the end): the bytes after it are not read.
  void EndAt(uint64_t position) {
    if (position < size_) size_ = position;
  }
  uint64_t Position() const { return position_; }
  uint64_t Size() const { return size_; }
  bool AtEnd() const { return position_ >= size_; }
  const std::string& Error() const { return error_; }

  // The name that was opened (after resolving; for a member of a pack the pack's path on disk and
  // the member's path inside it as the pack stores it) and the identity of the file that it named
  // then; for standard input an empty name.
  const std::string& OpenedPath() const { return opened_path_; }
  // Whether the file is a member of a pack or standard input: nothing on disk to delete or rename.
  bool InMemory() const { return in_memory_; }
  dev_t Device() const { return device_; }
  ino_t Inode() const { return inode_; }

 private:
  static constexpr size_t kReadAheadBytes = 64 * 1024;

  OpenResult OpenPackMember(const std::string& path, PackShelf* shelf);
  void StartInMemory();

  int descriptor_ = -1;
  bool in_memory_ = false;
  std::vector<uint8_t> memory_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
  uint64_t buffer_start_ = 0;  // file offset of buffer_[0]
  size_t buffer_bytes_ = 0;
  std::string error_;
  std::string opened_path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace zarpo
