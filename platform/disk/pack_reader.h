#pragma once
// One pack read through libarchive: the index of its members, and one member's bytes into memory.
// Each reading starts the pack afresh, so that a member is found again by its header's number. A
// member is read whole, and never past kMemberLimitBytes, whatever its header says: a pack that
// inflates without end is refused instead of filling the memory. The way through a pack is bounded
// too: an index holds at most PackLimits::Entries members, and where going past a member means
// inflating it (a compressed tar, 7z, RAR) at most PackLimits::WalkBytes are inflated on the way;
// a pack past either is read as far as that, as a damaged one is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk/archive_library.h"
#include "platform/disk/pack_index.h"
#include "platform/disk/pack_names.h"

namespace zarpo {

constexpr uint64_t kMemberLimitBytes = 64ull * 1024 * 1024;

struct PackLimits {
  size_t Entries = size_t{1} << 18;
  uint64_t WalkBytes = 1ull << 30;
};

enum class PackOpenResult { Opened, NoLibrary, Unopenable, Damaged };
enum class MemberReadResult { Read, TooLarge, Encrypted, Damaged, Missing };

class PackReader {
 public:
  // The pack in the file at path, or in bytes (which the caller keeps while the reader is used); its
  // format is the one its name gives.
  PackReader(std::string path, PackFormat format) : path_(std::move(path)), format_(format) {}
  PackReader(const std::vector<uint8_t>& bytes, PackFormat format) : bytes_(&bytes), format_(format) {}

  // The members that can be read, in stored order. A pack damaged after its first members keeps
  // those (and the index says it is damaged); one of which nothing can be read is Damaged.
  PackOpenResult ReadIndex(PackIndex& index);
  // The whole member at header_number into bytes.
  MemberReadResult ReadMember(size_t header_number, std::vector<uint8_t>& bytes);

  void SetLimits(const PackLimits& limits) { limits_ = limits; }

 private:
  struct archive* Start(PackOpenResult& result, int& descriptor);
  void Finish(struct archive* reader, int descriptor);
  MemberReadResult ReadData(struct archive* reader, struct archive_entry* entry, std::vector<uint8_t>& bytes);
  bool PassingInflates(struct archive* reader) const;
  bool WalkPast(struct archive* reader, struct archive_entry* entry, uint64_t& walked_bytes);

  std::string path_;
  const std::vector<uint8_t>* bytes_ = nullptr;
  PackFormat format_;
  ArchiveLibrary library_;
  bool loaded_ = false;
  PackLimits limits_;
};

}  // namespace zarpo
