#pragma once
// One pack read through libarchive: the index of its members, and one member's bytes into memory.
// The format is told by the pack's bytes, whatever its name says. A ZIP pack is read by its central
// directory, as unzip reads it: the index is the directory's entries, and a member is read on its
// own by showing libarchive's directory reader the pack with that member's entry as its whole
// directory, so that any member costs the same whatever the pack's size. Other formats are read from
// their start; the reader stays where the last member read left it, so that members read in the
// pack's own order cost one pass through it.
// A member is read whole, and never past kMemberLimitBytes, whatever its header says: a pack that
// inflates without end is refused instead of filling the memory. The way through a pack is bounded
// too: an index holds at most PackLimits::Entries members, and where going past a member means
// inflating it (a compressed tar, 7z, RAR) at most PackLimits::WalkBytes are inflated on the way;
// a pack past either is read as far as that, and its index says where it was cut.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk/archive_library.h"
#include "platform/disk/pack_bytes.h"
#include "platform/disk/pack_index.h"
#include "platform/disk/pack_names.h"
#include "platform/disk/zip_directory.h"

namespace zarpo {

constexpr uint64_t kMemberLimitBytes = 64ull * 1024 * 1024;

struct PackLimits {
  size_t Entries = size_t{1} << 18;
  uint64_t WalkBytes = 1ull << 30;
};

enum class PackOpenResult { Opened, NoLibrary, Unopenable, Damaged, Encrypted };
enum class MemberReadResult { Read, TooLarge, Encrypted, Damaged, Missing };

class PackReader {
 public:
  // The pack in the file at path, or in bytes (which the caller keeps while the reader is used). The
  // format that its name gives is not needed: the bytes tell.
  PackReader(std::string path, PackFormat) : path_(std::move(path)) {}
  PackReader(const std::vector<uint8_t>& bytes, PackFormat) : memory_(&bytes) {}
  ~PackReader();
  PackReader(const PackReader&) = delete;
  PackReader& operator=(const PackReader&) = delete;

  // The members that can be read, in stored order. A pack damaged after its first members keeps
  // those (and the index says where it was cut); one of which nothing can be read is Damaged, or
  // Encrypted when its headers are.
  PackOpenResult ReadIndex(PackIndex& index);
  // The whole member at header_number into bytes.
  MemberReadResult ReadMember(size_t header_number, std::vector<uint8_t>& bytes);

  void SetLimits(const PackLimits& limits) { limits_ = limits; }

 private:
  enum class Layout { Unknown, Zip, Stream };

  PackOpenResult Prepare();
  PackOpenResult ReadZipIndex(ZipDirectory::Result read, PackIndex& index);
  PackOpenResult ReadStreamIndex(PackIndex& index);
  MemberReadResult ReadZipMember(size_t entry, std::vector<uint8_t>& bytes);
  MemberReadResult ReadStreamMember(size_t header_number, std::vector<uint8_t>& bytes);
  struct archive* StartStream(PackView& view);
  void EndStream();
  MemberReadResult ReadData(struct archive* reader, struct archive_entry* entry, std::vector<uint8_t>& bytes);
  bool PassingInflates(struct archive* reader) const;
  bool WalkPast(struct archive* reader, struct archive_entry* entry, uint64_t& walked_bytes);

  std::string path_;
  const std::vector<uint8_t>* memory_ = nullptr;
  PackBytes bytes_;
  bool bytes_open_ = false;
  ArchiveLibrary library_;
  bool loaded_ = false;
  PackLimits limits_;
  Layout layout_ = Layout::Unknown;
  ZipDirectory zip_;
  ZipDirectory::Result zip_read_ = ZipDirectory::Result::NoDirectory;
  // Where the last reading from the start stopped: the reader, and the header it reads next.
  std::unique_ptr<PackView> stream_view_;
  struct archive* stream_ = nullptr;
  size_t stream_next_ = 0;
};

}  // namespace zarpo
