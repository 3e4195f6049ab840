#pragma once
// The central directory of a ZIP pack, read as unzip reads it: the end record found in the pack's
// last 64 KiB, the directory it points to (ZIP64 records too, and a stub before the pack, as
// self-extracting packs have), and each member's entry in it. A pack whose directory cannot be found
// is no ZIP pack (another format may read it); one whose directory breaks off is read up to there.
// Each entry keeps where its bytes lie, so that one member can be read on its own (ViewOfMember).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/disk/pack_bytes.h"

namespace zarpo {

struct ZipEntry {
  std::string_view StoredName;  // as the directory holds it (while the directory is kept)
  bool Utf8Name = false;   // the name carries the Unicode flag
  bool IsDirectory = false;
  bool IsRegular = true;   // no link, device or other kind
  bool Encrypted = false;
  uint64_t Size = 0;  // inflated
  int64_t ModifiedSeconds = 0;
};

class ZipDirectory {
 public:
  enum class Result { Read, NoDirectory, Damaged, Cut };

  // Reads at most limit entries (Cut when there are more); Damaged: the directory breaks off after
  // the entries read.
  Result Read(const PackBytes& bytes, size_t limit);
  size_t Count() const { return starts_.size(); }
  // The entry at number (below Count()), read from the directory.
  ZipEntry Entry(size_t number);

  // The pack as a reader of whole ZIP packs sees it when entry is its one member: the bytes before
  // the directory, the entry alone as the directory, and an end record that says so.
  void ViewOfMember(size_t entry, PackView& view) const;

 private:
  bool FindEnd(const PackBytes& bytes);
  bool PassEntry(size_t& at) const;
  int64_t DosSeconds(uint16_t date, uint16_t time);

  std::vector<uint32_t> starts_;  // where each entry starts in the directory
  std::vector<uint8_t> directory_;
  uint64_t directory_position_ = 0;  // where the directory lies in the pack
  uint64_t directory_offset_ = 0;    // where the end record says that it lies
  uint64_t directory_size_ = 0;
  uint64_t declared_entries_ = 0;
  std::unordered_map<uint32_t, int64_t> hours_;  // a DOS date and hour, and its time in seconds
};

}  // namespace zarpo
