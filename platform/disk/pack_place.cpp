/*
 * Turns a path that runs through a pack into a place inside it, in stages: the disk is searched
 * for the first pack file on the path, that pack's index is opened as a level, and the remaining
 * components are looked up one at a time, entering at most one inner pack. Opening fills the
 * levels, directory, member and inner path that later reads rely on, so it has to succeed before a
 * member is read. A shelf, when given, supplies indexes and readers already made for an unchanged
 * file.
 */
#include "platform/disk/pack_place.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/disk/pack_names.h"
#include "platform/disk/path_resolve.h"

namespace zarpo {

namespace {

// The first component of path that is a pack on disk with something after it: its resolved path,
// its file's status, and the rest of path after its "/".
bool FindPackOnDisk(std::string_view path, std::string& disk_path, std::string_view& rest, struct stat& info) {
  size_t start = 0;
  while (start < path.size() && path[start] == '/') ++start;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    // The last component is not tested unless a "/" follows it: "art/acid.zip" is the file itself,
    // while "art/acid.zip/" enters the pack with an empty rest.
    if (end == std::string_view::npos) return false;
    if (IsPackName(path.substr(start, end - start))) {
      std::string resolved = ResolvePath(path.substr(0, end));
      // A directory named like a pack fails this test and the search goes on below it. The status
      // in info belongs to the pack only when true is returned.
      if (stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        disk_path = std::move(resolved);
        rest = path.substr(end + 1);
        return true;
      }
    }
    start = end + 1;
  }
  return false;
}

// The components of a path inside a pack: empty, "." and ".." ones dropped, as in stored names.
std::vector<std::string_view> InsideComponents(std::string_view rest) {
  std::vector<std::string_view> components;
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view component = rest.substr(start, end - start);
    // The views point into rest, so the caller's path must outlive them.
    if (!component.empty() && component != "." && component != "..") components.push_back(component);
    start = end + 1;
  }
  return components;
}

PackPlaceResult PlaceResultOf(PackOpenResult opened) {
  switch (opened) {
    case PackOpenResult::Opened:
      return PackPlaceResult::Found;
    case PackOpenResult::NoLibrary:
      return PackPlaceResult::NoLibrary;
    case PackOpenResult::Unopenable:
      return PackPlaceResult::Unopenable;
    case PackOpenResult::Encrypted:
      return PackPlaceResult::Encrypted;
    case PackOpenResult::Damaged:
      break;
  }
  return PackPlaceResult::Damaged;
}

}  // namespace

bool IsPackProblem(PackPlaceResult result) {
  return result == PackPlaceResult::Unopenable || result == PackPlaceResult::Damaged ||
         result == PackPlaceResult::NoLibrary || result == PackPlaceResult::TooLarge ||
         result == PackPlaceResult::Encrypted;
}

std::string PackProblemText(PackPlaceResult problem) {
  switch (problem) {
    case PackPlaceResult::Damaged:
      return "damaged pack";
    case PackPlaceResult::NoLibrary:
      return "packs cannot be read without libarchive";
    case PackPlaceResult::TooLarge:
      return "too large";
    case PackPlaceResult::Encrypted:
      return "encrypted";
    case PackPlaceResult::Missing:
      return "no such file";
    default:
      return "pack cannot be opened";
  }
}

// The file's identity, time and size are compared along with the key, so a pack replaced or
// changed on disk is not matched by its old entry. The pointer is into the kept list and holds
// only until the next Keep.
const PackShelf::Shelved* PackShelf::Find(const Shelved& wanted) const {
  for (const Shelved& shelved : kept_) {
    if (shelved.Key == wanted.Key && shelved.Device == wanted.Device && shelved.Inode == wanted.Inode &&
        shelved.ModifiedNanoseconds == wanted.ModifiedNanoseconds && shelved.Size == wanted.Size) {
      return &shelved;
    }
  }
  return nullptr;
}

// An entry with the same key goes first, as it may describe an older state of the file. After that
// the earliest kept gives way, and being found does not renew an entry: with A, B, C and D kept, E
// pushes out A. A place still using A holds its own shared pointers to it.
void PackShelf::Keep(Shelved shelved) {
  std::erase_if(kept_, [&](const Shelved& kept) { return kept.Key == shelved.Key; });
  if (kept_.size() >= kKept) kept_.erase(kept_.begin());
  kept_.push_back(std::move(shelved));
}

PackPlaceResult PackPlace::Open(std::string_view path, PackShelf* shelf) {
  levels_.clear();
  directory_.clear();
  member_ = nullptr;
  inner_path_.clear();
  std::string_view rest;
  struct stat info{};
  if (!FindPackOnDisk(path, disk_path_, rest, info)) return PackPlaceResult::NoPack;
  PackShelf::Shelved key;
  key.Key = disk_path_;
  key.Device = info.st_dev;
  key.Inode = info.st_ino;
  key.ModifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  key.Size = static_cast<uint64_t>(info.st_size);
  // Copied before the reader is set, so that keys for inner packs start from the file's identity
  // without the outer pack's reader.
  disk_key_ = key;
  key.Reader = std::make_shared<PackReader>(disk_path_, PackFormatOf(disk_path_));
  if (shelf != nullptr) key.Reader->SetLimits(shelf->Limits());
  const PackPlaceResult opened = OpenLevel(std::move(key), shelf);
  if (opened != PackPlaceResult::Found) return opened;
  const std::vector<std::string_view> components = InsideComponents(rest);
  // A slash at the end asks for something that can be entered, so "acid.zip/X.ANS/" is Missing
  // although the member is there.
  const bool enter_last = !rest.empty() && rest.back() == '/';
  std::string prefix;  // the inner pack's path and "/", once one is entered
  for (size_t at = 0; at < components.size(); ++at) {
    const PackMember* found = Index().FindIn(directory_, components[at]);
    if (found == nullptr) return PackPlaceResult::Missing;
    // The index's spelling replaces the caller's: for "sub/inner.zip/x.ans" this becomes "SUB",
    // "SUB/INNER.ZIP" and, with the prefix set on entering, "SUB/INNER.ZIP/X.ANS".
    inner_path_ = prefix + found->Path;
    if (found->IsDirectory) {
      directory_ = found->Path;
      continue;
    }
    if (at + 1 < components.size() || enter_last) {
      // Once inside an inner pack the level is 2, so a further pack with more path after it is
      // Missing.
      if (Level() != 1 || !IsPackName(found->Path)) return PackPlaceResult::Missing;
      prefix = inner_path_ + "/";
      const PackPlaceResult inner = EnterInnerPack(*found, shelf);
      if (inner != PackPlaceResult::Found) return inner;
      continue;
    }
    member_ = found;
  }
  return PackPlaceResult::Found;
}

// The level is added only after its index is at hand, so a failure leaves the levels as they were.
// On a shelf hit the reader in key is dropped in favour of the shelved one, which keeps its
// position in the pack. The directory is reset because lookups now start at the new pack's root.
PackPlaceResult PackPlace::OpenLevel(PackShelf::Shelved key, PackShelf* shelf) {
  PackLevel level;
  const PackShelf::Shelved* shelved = shelf == nullptr ? nullptr : shelf->Find(key);
  if (shelved != nullptr) {
    level.Index = shelved->Index;
    level.Reader = shelved->Reader;
    level.Bytes = shelved->Bytes;
  } else {
    auto index = std::make_shared<PackIndex>();
    const PackOpenResult opened = key.Reader->ReadIndex(*index);
    if (opened != PackOpenResult::Opened) return PlaceResultOf(opened);
    level.Index = index;
    level.Reader = key.Reader;
    level.Bytes = key.Bytes;
    if (shelf != nullptr) {
      key.Index = level.Index;
      shelf->Keep(std::move(key));
    }
  }
  levels_.push_back(std::move(level));
  directory_.clear();
  return PackPlaceResult::Found;
}

// An inner pack is kept on the shelf as the outer one is, under its path inside it: its bytes must
// be at hand to read its members.
PackPlaceResult PackPlace::EnterInnerPack(const PackMember& member, PackShelf* shelf) {
  // The outer file's identity and time stay in the key, so a change to that file also outdates
  // what was kept of its inner packs.
  PackShelf::Shelved key = disk_key_;
  key.Key = disk_path_ + "/" + member.Path;
  // On a hit the bytes are not extracted and key has no reader; OpenLevel finds the same entry
  // again, as nothing is kept in between.
  if (shelf == nullptr || shelf->Find(key) == nullptr) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    const MemberReadResult read = member.Encrypted ? MemberReadResult::Encrypted
                                                   : levels_.back().Reader->ReadMember(member.HeaderNumber, *bytes);
    if (read == MemberReadResult::Encrypted) return PackPlaceResult::Encrypted;
    if (read == MemberReadResult::TooLarge) return PackPlaceResult::TooLarge;
    if (read != MemberReadResult::Read) return PackPlaceResult::Damaged;
    key.Reader = std::make_shared<PackReader>(*bytes, PackFormatOf(member.Path));
    if (shelf != nullptr) key.Reader->SetLimits(shelf->Limits());
    // Only the shared pointer moves; the vector the reader was given stays at its address.
    key.Bytes = std::move(bytes);
  }
  return OpenLevel(std::move(key), shelf);
}

// Missing also answers for a directory or a place not opened. The header number counts within the
// innermost pack, so the last level's reader is the one to ask.
MemberReadResult PackPlace::ReadMember(std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (member_ == nullptr || levels_.empty()) return MemberReadResult::Missing;
  if (member_->Encrypted) return MemberReadResult::Encrypted;
  return levels_.back().Reader->ReadMember(member_->HeaderNumber, bytes);
}

bool PathEntersPack(std::string_view path) {
  std::string disk_path;
  std::string_view rest;
  struct stat info{};
  return FindPackOnDisk(path, disk_path, rest, info);
}

}  // namespace zarpo

namespace zarpo {

// No index is consulted, so the inner path keeps the caller's spelling and may name nothing in the
// pack. Both outputs are left untouched when false is returned.
bool SplitAtPack(std::string_view path, std::string& pack_name, std::string& inner_path) {
  std::string disk_path;
  std::string_view rest;
  struct stat info{};
  if (!FindPackOnDisk(path, disk_path, rest, info)) return false;
  pack_name = std::string(MemberBaseName(disk_path));
  inner_path.clear();
  for (const std::string_view component : InsideComponents(rest)) {
    if (!inner_path.empty()) inner_path += '/';
    inner_path += component;
  }
  return true;
}

}  // namespace zarpo
