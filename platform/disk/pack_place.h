#pragma once
// The place inside a pack that a path names. A path passes into a pack at its first component that
// is a pack on disk (a regular file with a pack's name) and has more of the path after it; inside,
// each component is found among the pack's entries as names on disk are found, without regard to
// case; a pack inside the pack is entered the same way, and that is the deepest level: a pack inside
// the inner one is a file like any other.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/pack_index.h"
#include "platform/disk/pack_reader.h"

namespace zarpo {

enum class PackPlaceResult { NoPack, Found, Missing, Unopenable, Damaged, NoLibrary, TooLarge, Encrypted };

// Whether the result is a pack that cannot be read (rather than a place found or not there), and
// what a report calls it ("damaged pack", "too large" for a pack inside a pack past the member limit,
// "encrypted", "no such file" for a place that is not there, ...).
bool IsPackProblem(PackPlaceResult result);
std::string PackProblemText(PackPlaceResult problem);

// The packs read last, kept by whoever reads the same packs again and again (a listing's passes, the
// members opened from a listing) so that each is indexed once while it is unchanged, and its reader
// goes on from where it stopped: a ZIP's member is read straight from its directory, another
// format's next member in stored order from where the last one ended.
class PackShelf {
 public:
  struct Shelved {
    std::string Key;  // the disk path, and for an inner pack its path inside the outer one
    dev_t Device = 0;
    ino_t Inode = 0;
    int64_t ModifiedNanoseconds = 0;
    uint64_t Size = 0;
    std::shared_ptr<const PackIndex> Index;
    std::shared_ptr<PackReader> Reader;
    std::shared_ptr<const std::vector<uint8_t>> Bytes;  // an inner pack's bytes; none for the one on disk
  };
  const Shelved* Find(const Shelved& wanted) const;
  void Keep(Shelved shelved);

  // Whether the members of a pack are wanted in the pack's own order (a run that writes each as it
  // comes, in one pass through the pack) rather than by name.
  void SetStoredOrder(bool stored) { stored_order_ = stored; }
  bool StoredOrder() const { return stored_order_; }
  // The bounds of the way through the packs read from now on (PackReader::SetLimits).
  void SetLimits(const PackLimits& limits) { limits_ = limits; }
  const PackLimits& Limits() const { return limits_; }

 private:
  static constexpr size_t kKept = 4;
  std::vector<Shelved> kept_;
  bool stored_order_ = false;
  PackLimits limits_;
};

class PackPlace {
 public:
  // Finds the place that path names, reading the packs on its way (through shelf when there is one).
  // NoPack: the path passes through no pack, and the disk answers for it as it is.
  PackPlaceResult Open(std::string_view path, PackShelf* shelf = nullptr);

  // The innermost pack's index, the directory inside it that the path names ("" for its root), and
  // the member that it names (nullptr for a directory).
  const PackIndex& Index() const { return *levels_.back().Index; }
  const std::string& Directory() const { return directory_; }
  const PackMember* Member() const { return member_; }
  // 1 inside a pack on disk, 2 inside a pack inside that one.
  int Level() const { return static_cast<int>(levels_.size()); }
  // The pack file on disk and the path of the place inside it ("acid.zip" and "SUB/X.ANS"; an inner
  // pack's part as "INNER.ZIP/X.ANS"), with every component as the pack stores it.
  const std::string& DiskPath() const { return disk_path_; }
  const std::string& InnerPath() const { return inner_path_; }

  // The named member's bytes (see PackReader::ReadMember).
  MemberReadResult ReadMember(std::vector<uint8_t>& bytes);

 private:
  struct PackLevel {
    std::shared_ptr<const std::vector<uint8_t>> Bytes;  // an inner pack's bytes; none for the one on disk
    std::shared_ptr<PackReader> Reader;
    std::shared_ptr<const PackIndex> Index;
  };

  // The level that key names, from shelf or else read through key's reader.
  PackPlaceResult OpenLevel(PackShelf::Shelved key, PackShelf* shelf);
  PackPlaceResult EnterInnerPack(const PackMember& member, PackShelf* shelf);

  std::vector<PackLevel> levels_;
  std::string directory_;
  const PackMember* member_ = nullptr;
  std::string disk_path_;
  std::string inner_path_;
  PackShelf::Shelved disk_key_;  // the pack on disk as it was when it was opened
};

// Whether path passes into a pack (a place that nothing may be written to), without reading it.
bool PathEntersPack(std::string_view path);

// For a path that passes into a pack, without reading it: the pack's file name ("acid-0796.zip") and
// the path after it, with empty, "." and ".." components dropped ("SUB/X.ANS").
bool SplitAtPack(std::string_view path, std::string& pack_name, std::string& inner_path);

}  // namespace zarpo
