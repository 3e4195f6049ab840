#pragma once
// The members of one pack as a tree of directories: the regular members as the pack stores them
// (the first of several with one path), and every directory that a member's path passes through,
// whether the pack holds it as an entry of its own or only implicitly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarpo {

struct PackMember {
  std::string Path;  // inside the pack, components joined by "/" (UTF-8)
  uint64_t Size = 0;  // stored (uncompressed) size
  int64_t ModifiedSeconds = 0;
  bool IsDirectory = false;
  bool Encrypted = false;
  size_t HeaderNumber = 0;  // which of the pack's headers it was, counting from 0
};

// Entries: more entries than an index holds; WalkBytes: more bytes to inflate on the way through the
// pack than are spent; Damaged: the pack breaks off after the entries read.
enum class PackCut { None, Entries, WalkBytes, Damaged };

class PackIndex {
 public:
  PackIndex() = default;
  PackIndex(const PackIndex&) = delete;
  PackIndex& operator=(const PackIndex&) = delete;
  PackIndex(PackIndex&&) = default;
  PackIndex& operator=(PackIndex&&) = default;

  // A member read from the pack's headers, in stored order. Directories are given with
  // IsDirectory; a path that is already in the index is passed over.
  void Add(PackMember member);
  // Room for about this many members, so that a large pack's index is not built by growing.
  void Reserve(size_t members);

  // The entries directly inside directory ("" for the root), in stored order.
  std::vector<const PackMember*> EntriesOf(std::string_view directory) const;
  // The entry at this path, each component found as FindIn finds it; nullptr when there is none
  // (the root included).
  const PackMember* Find(std::string_view path) const;
  // The directory's entry named name as written, else its first entry (in byte order) that equals
  // name ignoring case; nullptr when there is none.
  const PackMember* FindIn(std::string_view directory, std::string_view name) const;

  size_t Size() const { return members_.size(); }
  // Why the index holds less than the pack (None: it holds it whole), and how many entries were read
  // or bytes inflated when it stopped.
  PackCut Cut() const { return cut_; }
  void SetCut(PackCut cut, uint64_t amount) {
    cut_ = cut;
    cut_amount_ = amount;
  }
  // What a report says of the cut: "listed 262,144 entries of more; the rest is not shown"; empty
  // for a whole index.
  std::string CutReport() const;

 private:
  void AddDirectories(std::string_view path);
  void Place(PackMember member);

  std::vector<PackMember> members_;
  // The members by path: an open table of their indexes, at most half full.
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static constexpr uint64_t kEmptySlot = ~uint64_t{0};
  size_t At(std::string_view path) const;
  void Rehash(size_t slots);
  bool TakeSlot(size_t at);
  std::vector<uint64_t> slots_;
  std::unordered_map<std::string, std::vector<size_t>> children_;  // directory path -> member indexes
  std::string last_directory_;
  std::vector<size_t>* last_children_ = nullptr;  // children_'s list of last_directory_ (its nodes stay put)
  PackCut cut_ = PackCut::None;
  uint64_t cut_amount_ = 0;
};

}  // namespace zarpo
