#pragma once
// Directory search with an attribute set (FindFirstMatch / FindNextMatch). Matches come sorted by
// name in byte order, so that a run shows the same files in the same order everywhere.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/pack_place.h"

namespace zarpo {

namespace FileAttribute {
constexpr uint8_t ReadOnly = 1, Hidden = 2, System = 4, VolumeLabel = 8, Directory = 16, Archive = 32;
}  // namespace FileAttribute

// Status codes of the search, as DOS reports them.
namespace SearchStatus {
constexpr int Found = 0, PathNotFound = 3, NoMoreFiles = 18;
}  // namespace SearchStatus

struct SearchEntry {
  std::string Name;  // the plain name, no directory
  uint8_t Attributes = 0;
  uint64_t Size = 0;
  int64_t ModifiedSeconds = 0;  // seconds since 1970
  uint32_t PackedTime = 0;      // DOS packed date and time, local time
  bool IsPack = false;          // a pack, listed as a directory that can be entered
};

// A pack is searched as a directory: a regular file with a pack's name is listed with the directory
// attribute (and its file's size), and a directory part that passes into a pack lists the pack's
// entries there, in the pack's stored order after "..": files read-only, a pack inside a pack on disk
// again as a directory, one further in as a file.
class DirectorySearch {
 public:
  // shelf keeps the packs read, for searches that read the same pack again; none: each reads it.
  explicit DirectorySearch(PackShelf* shelf = nullptr) : shelf_(shelf) {}

  // filespec: an optional directory part up to the last "/", then a name with optional wildcards.
  // With directories_only, entries that the directory itself marks as anything but a directory or a
  // link are passed over unread (a caller that keeps only directories is spared their attributes).
  int FindFirstMatch(std::string_view filespec, uint8_t attributes, bool directories_only = false);
  int FindNextMatch();
  const SearchEntry& Match() const { return matches_[next_ - 1]; }
  // How the last search met a pack on its directory's path: NoPack when it met none, Found when it
  // listed one, else why the pack or the place in it could not be read.
  PackPlaceResult PackResult() const { return pack_result_; }
  // Whether the last search listed a directory inside a pack.
  bool InPack() const { return pack_result_ == PackPlaceResult::Found; }
  // When the pack that the last search listed holds more than could be read: what a report says of
  // that ("listed 262,144 entries of more; the rest is not shown"); else empty.
  const std::string& PackCut() const { return pack_cut_; }

 private:
  int FindInPack(const std::string& directory, std::string_view pattern, uint8_t attributes);

  PackShelf* shelf_;
  PackPlaceResult pack_result_ = PackPlaceResult::NoPack;
  std::string pack_cut_;
  std::vector<SearchEntry> matches_;
  size_t next_ = 0;
};

// The attribute byte of a directory entry: directory 16; read-only 1 for a file the user cannot
// write; hidden 2 for a name that starts with "."; system 4 for anything neither a regular file nor
// a directory; archive 32 for every regular file.
uint8_t AttributesOf(const std::string& path, std::string_view name, uint64_t& size,
                     int64_t& modified_seconds);

}  // namespace zarpo
