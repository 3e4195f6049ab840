#include "platform/disk/pack_index.h"

#include <algorithm>
#include <bit>

#include "platform/disk/pack_names.h"
#include "platform/disk/path_resolve.h"

namespace zarpo {

void PackIndex::Add(PackMember member) {
  if (member.Path.empty()) return;
  // A directory made implicit by an earlier member, given later as an entry of its own, is the same
  // directory; a file by the name of a directory already listed is a duplicate like any other.
  AddDirectories(MemberDirectory(member.Path));
  Place(std::move(member));
}

void PackIndex::Reserve(size_t members) {
  members_.reserve(members);
  if (members * 2 > slots_.size()) Rehash(std::bit_ceil(members * 2));
}

// The member at path: its slot is found from the path's hash on, the slots after it in turn. A slot
// holds the member's index and the high half of its path's hash, which most slots passed are told by.
size_t PackIndex::At(std::string_view path) const {
  if (slots_.empty()) return kNone;
  const size_t mask = slots_.size() - 1;
  const size_t hash = std::hash<std::string_view>()(path);
  const auto high = static_cast<uint32_t>(hash >> 32);
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t taken = slots_[slot];
    if (taken == kEmptySlot) return kNone;
    const auto at = static_cast<uint32_t>(taken);
    if (static_cast<uint32_t>(taken >> 32) == high && members_[at].Path == path) return at;
  }
}

void PackIndex::Rehash(size_t slots) {
  slots_.assign(slots, kEmptySlot);
  for (size_t at = 0; at < members_.size(); ++at) TakeSlot(at);
}

// Takes the empty slot for the member at at; false, taking none, when a member by its path is there.
bool PackIndex::TakeSlot(size_t at) {
  const size_t mask = slots_.size() - 1;
  const std::string& path = members_[at].Path;
  const size_t hash = std::hash<std::string_view>()(path);
  const auto high = static_cast<uint32_t>(hash >> 32);
  size_t slot = hash & mask;
  for (; slots_[slot] != kEmptySlot; slot = (slot + 1) & mask) {
    const uint64_t taken = slots_[slot];
    if (static_cast<uint32_t>(taken >> 32) == high && members_[static_cast<uint32_t>(taken)].Path == path) return false;
  }
  slots_[slot] = (static_cast<uint64_t>(high) << 32) | static_cast<uint32_t>(at);
  return true;
}

void PackIndex::AddDirectories(std::string_view path) {
  if (path.empty() || At(path) != kNone) return;
  AddDirectories(MemberDirectory(path));
  PackMember directory;
  directory.Path = std::string(path);
  directory.IsDirectory = true;
  Place(std::move(directory));
}

// The member is placed unless one by its path is there (the first of several with one path counts).
void PackIndex::Place(PackMember member) {
  if ((members_.size() + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(16, slots_.size() * 2));
  const size_t at = members_.size();
  members_.push_back(std::move(member));
  if (!TakeSlot(at)) {
    members_.pop_back();
    return;
  }
  // Members come directory by directory, most often: the last directory's list is kept at hand.
  const std::string_view directory = MemberDirectory(members_[at].Path);
  if (last_children_ == nullptr || last_directory_ != directory) {
    last_directory_ = std::string(directory);
    last_children_ = &children_[last_directory_];
  }
  last_children_->push_back(at);
}

std::vector<const PackMember*> PackIndex::EntriesOf(std::string_view directory) const {
  std::vector<const PackMember*> entries;
  const auto found = children_.find(std::string(directory));
  if (found == children_.end()) return entries;
  entries.reserve(found->second.size());
  for (const size_t at : found->second) entries.push_back(&members_[at]);
  return entries;
}

namespace {

// 262144 as "262,144".
std::string WithThousands(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

std::string EntriesText(uint64_t count) { return WithThousands(count) + (count == 1 ? " entry" : " entries"); }

}  // namespace

std::string PackIndex::CutReport() const {
  constexpr uint64_t kMiB = 1024 * 1024;
  switch (cut_) {
    case PackCut::None:
      break;
    case PackCut::Entries:
      return "listed " + EntriesText(cut_amount_) + " of more; the rest is not shown";
    case PackCut::WalkBytes:
      return "unpacked " + (cut_amount_ >= kMiB ? WithThousands(cut_amount_ / kMiB) + " MiB" : WithThousands(cut_amount_) + " bytes") +
             " to get past its members; the rest is not shown";
    case PackCut::Damaged:
      return "damaged pack after " + EntriesText(cut_amount_) + "; the rest is not shown";
  }
  return std::string();
}

const PackMember* PackIndex::Find(std::string_view path) const {
  const PackMember* found = nullptr;
  std::string directory;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (found != nullptr && !found->IsDirectory) return nullptr;  // a file has nothing inside
    found = FindIn(directory, path.substr(start, slash - start));
    if (found == nullptr) return nullptr;
    directory = found->Path;
    start = slash + 1;
  }
  return found;
}

const PackMember* PackIndex::FindIn(std::string_view directory, std::string_view name) const {
  std::string path(directory);
  if (!path.empty()) path += '/';
  path += name;
  const size_t exact = At(path);
  if (exact != kNone) return &members_[exact];
  const PackMember* best = nullptr;
  for (const PackMember* entry : EntriesOf(directory)) {
    const std::string_view entry_name = MemberBaseName(entry->Path);
    if (EqualsIgnoringCase(entry_name, name) && (best == nullptr || entry_name < MemberBaseName(best->Path))) {
      best = entry;
    }
  }
  return best;
}

}  // namespace zarpo
