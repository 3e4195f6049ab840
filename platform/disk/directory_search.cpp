/*
 * Gathers the entries of one directory that fit a wildcard and an attribute set, then hands them
 * out one at a time. FindFirstMatch clears what the last search left, splits the filespec and
 * reads the directory from disk; when that cannot be opened, FindInPack looks for the same place
 * inside a pack. Both fill matches_ and finish through FindNextMatch, which moves next_ forward,
 * so Match() has an entry to give only once one of these calls has returned Found.
 */
#include "platform/disk/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/disk/dos_time.h"
#include "platform/disk/pack_names.h"
#include "platform/disk/path_resolve.h"
#include "platform/disk/wildcard.h"

namespace zarpo {

namespace {

bool IsHiddenName(std::string_view name) { return name.size() > 1 && name[0] == '.' && name != ".."; }

// AttributesOf for the entry at `at` in the directory open as directory (AT_FDCWD: the current one):
// looked up from there, so that a listing resolves each name once rather than its whole path.
uint8_t AttributesAt(int directory, const char* at, std::string_view name, uint64_t& size,
                     int64_t& modified_seconds) {
  struct stat info{};
  size = 0;
  modified_seconds = 0;
  // The lookup follows links, so a link to a directory counts as a directory; a failed one leaves
  // size and time at 0.
  if (fstatat(directory, at, &info, 0) != 0) return FileAttribute::System;  // a dangling link, say
  uint8_t attributes = 0;
  if (S_ISDIR(info.st_mode)) {
    attributes |= FileAttribute::Directory;
  } else if (S_ISREG(info.st_mode)) {
    attributes |= FileAttribute::Archive;
    if (faccessat(directory, at, W_OK, 0) != 0) attributes |= FileAttribute::ReadOnly;
    size = static_cast<uint64_t>(info.st_size);
  } else {
    attributes |= FileAttribute::System;
  }
  if (IsHiddenName(name)) attributes |= FileAttribute::Hidden;
  modified_seconds = static_cast<int64_t>(info.st_mtime);
  return attributes;
}

// A link may lead to a directory, some file systems report DT_UNKNOWN, and a regular file with a
// pack's name is listed as a directory, so these still need the full lookup.
bool SurelyNotDirectory(const dirent& entry) {
  return entry.d_type != DT_DIR && entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN &&
         !(entry.d_type == DT_REG && IsPackName(entry.d_name));
}

// Bits that keep an entry out unless the caller asks for them; read-only and archive do not. A
// hidden directory (18) in a search with 16 leaves 18 & 22 & ~16 = 2 and is passed over.
constexpr uint8_t kMustBeAsked = FileAttribute::Hidden | FileAttribute::System | FileAttribute::Directory;

// A pack on disk is listed as a directory: the directory bit instead of the file's bits.
void ListAsPack(SearchEntry& match) {
  // AttributesAt sets Archive for regular files only, so a real directory with a pack's name is
  // not marked as a pack.
  if ((match.Attributes & FileAttribute::Archive) == 0 || !IsPackName(match.Name)) return;
  match.Attributes = static_cast<uint8_t>(FileAttribute::Directory | (match.Attributes & FileAttribute::Hidden));
  match.IsPack = true;
}

SearchEntry EntryOfMember(const PackMember& member, int level) {
  SearchEntry entry;
  entry.Name = std::string(MemberBaseName(member.Path));
  entry.ModifiedSeconds = member.ModifiedSeconds;
  entry.PackedTime = PackDosTime(member.ModifiedSeconds);
  if (member.IsDirectory) {
    entry.Attributes = FileAttribute::Directory;
  } else if (level == 1 && IsPackName(entry.Name)) {
    // Only at level 1 is a member with a pack's name offered as a directory; at other levels it
    // falls to the last branch, as a read-only file.
    entry.Attributes = FileAttribute::Directory;
    entry.IsPack = true;
    entry.Size = member.Size;
  } else {
    entry.Attributes = FileAttribute::ReadOnly | FileAttribute::Archive;
    entry.Size = member.Size;
  }
  if (IsHiddenName(entry.Name)) entry.Attributes |= FileAttribute::Hidden;
  return entry;
}

}  // namespace

uint8_t AttributesOf(const std::string& path, std::string_view name, uint64_t& size,
                     int64_t& modified_seconds) {
  return AttributesAt(AT_FDCWD, path.c_str(), name, size, modified_seconds);
}

int DirectorySearch::FindFirstMatch(std::string_view filespec, uint8_t attributes, bool directories_only) {
  matches_.clear();
  next_ = 0;
  pack_result_ = PackPlaceResult::NoPack;
  pack_cut_.clear();
  const size_t slash = filespec.rfind('/');
  // The slash stays with the directory, so that "/x" searches "/" and not the empty string, which
  // stands for the current directory.
  const std::string directory =
      slash == std::string_view::npos ? std::string() : std::string(filespec.substr(0, slash + 1));
  const std::string_view pattern =
      slash == std::string_view::npos ? filespec : filespec.substr(slash + 1);
  const std::string resolved = directory.empty() ? std::string() : ResolvePath(directory);
  DIR* listing = opendir(resolved.empty() ? "." : resolved.c_str());
  if (listing == nullptr) return FindInPack(directory, pattern, attributes);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (pattern.empty() || !WildcardMatch(pattern, name)) continue;
    // "." is listed only when the filespec has no directory part.
    if (name == "." && resolved != "") continue;
    if (directories_only && SurelyNotDirectory(*entry)) continue;
    SearchEntry match;
    match.Name = std::string(name);
    match.Attributes = AttributesAt(dirfd(listing), entry->d_name, name, match.Size, match.ModifiedSeconds);
    ListAsPack(match);
    // Tested after ListAsPack, so a search that does not ask for directories gets no packs either.
    if ((match.Attributes & kMustBeAsked & ~attributes) != 0) continue;
    match.PackedTime = PackDosTime(match.ModifiedSeconds);
    matches_.push_back(std::move(match));
  }
  closedir(listing);
  std::sort(matches_.begin(), matches_.end(),
            [](const SearchEntry& a, const SearchEntry& b) { return a.Name < b.Name; });
  return FindNextMatch();
}

int DirectorySearch::FindInPack(const std::string& directory, std::string_view pattern, uint8_t attributes) {
  PackPlace place;
  pack_result_ = directory.empty() ? PackPlaceResult::NoPack : place.Open(directory, shelf_);
  if (pack_result_ != PackPlaceResult::Found) return SearchStatus::PathNotFound;
  if (place.Member() != nullptr) {  // a file inside, named as a directory
    // Replaces Found, so that InPack() does not claim a listing that was never made.
    pack_result_ = PackPlaceResult::Missing;
    return SearchStatus::PathNotFound;
  }
  pack_cut_ = place.Index().CutReport();
  // The pack's root has the folder that holds the pack above it, as a directory has its parent.
  if (WildcardMatch(pattern, "..") && (attributes & FileAttribute::Directory) != 0) {
    SearchEntry parent;
    parent.Name = "..";
    parent.Attributes = FileAttribute::Directory;
    // Second 0 lies before 1980, so the time shown is the clamped 1980-01-01.
    parent.PackedTime = PackDosTime(0);
    matches_.push_back(std::move(parent));
  }
  for (const PackMember* member : place.Index().EntriesOf(place.Directory())) {
    if (pattern.empty() || !WildcardMatch(pattern, MemberBaseName(member->Path))) continue;
    SearchEntry match = EntryOfMember(*member, place.Level());
    if ((match.Attributes & kMustBeAsked & ~attributes) != 0) continue;
    matches_.push_back(std::move(match));
  }
  return FindNextMatch();
}

int DirectorySearch::FindNextMatch() {
  // At the end next_ stays put: further calls give NoMoreFiles again and Match() still names the
  // last entry. When nothing matched, next_ is 0 and Match() must not be called.
  if (next_ >= matches_.size()) return SearchStatus::NoMoreFiles;
  ++next_;
  return SearchStatus::Found;
}

}  // namespace zarpo
