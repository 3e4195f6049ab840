// Packs of any bytes, as the disk services read them: the pack listed as a directory (and every
// directory and pack inside it), then every member read whole. Whatever the bytes, a listed name is
// a plain name, a member read is never more than the limit, a listed directory lists, and nothing
// is written inside the pack.

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "platform/disk/block_file.h"
#include "platform/disk/directory_search.h"
#include "platform/disk/file_ops.h"
#include "platform/disk/pack_names.h"
#include "platform/disk/pack_reader.h"

namespace zarpo::fuzz {

namespace {

// Work for one input, so that no input takes long: members read, directories listed, and bytes held
// in all by members that were read.
constexpr size_t kMostOpens = 48;
constexpr size_t kMostListings = 48;
constexpr uint64_t kMostBytesRead = 2 * kMemberLimitBytes;

struct Walk {
  PackShelf Shelf;
  size_t Opens = 0;
  size_t Listings = 0;
  uint64_t BytesRead = 0;
};

void CheckName(std::string_view name) {
  if (name.empty() || name == "." || name.find('/') != std::string_view::npos) {
    FailCheck("a pack's entry listed under a name that is no plain name");
  }
}

void ReadMember(const std::string& path, Walk& walk) {
  if (walk.Opens >= kMostOpens || walk.BytesRead >= kMostBytesRead) return;
  ++walk.Opens;
  BlockFile file;
  const BlockFile::OpenResult opened = file.Open(path, &walk.Shelf);
  if (opened == BlockFile::OpenResult::NotRegular) FailCheck("a member listed as a file opens as no file");
  if (opened != BlockFile::OpenResult::Opened) return;
  if (!file.InMemory()) FailCheck("a member of a pack was opened from the disk");
  if (file.Size() > kMemberLimitBytes) FailCheck("a member held past the limit");
  walk.BytesRead += file.Size();
  std::vector<uint8_t> block(256);
  size_t got = 0;
  uint64_t total = 0;
  do {
    if (!file.Read(block.data(), block.size(), got)) FailCheck("a member read from memory failed");
    total += got;
  } while (got > 0 && total <= file.Size());
  if (total != file.Size()) FailCheck("a member read gave other than its size");
  if (DeleteShownFile(file.OpenedPath(), file.Device(), file.Inode()) ||
      RenameWithoutReplacing(file.OpenedPath(), path + ".renamed")) {
    FailCheck("a member of a pack was deleted or renamed");
  }
}

void ListDirectory(const std::string& directory, int depth, Walk& walk) {
  if (walk.Listings >= kMostListings || depth > 8) return;
  ++walk.Listings;
  DirectorySearch search(&walk.Shelf);
  std::vector<SearchEntry> entries;
  for (int status = search.FindFirstMatch(directory + "*.*", 0x37); status == SearchStatus::Found;
       status = search.FindNextMatch()) {
    entries.push_back(search.Match());
  }
  if (depth > 0 && search.PackResult() == PackPlaceResult::Missing) FailCheck("a listed directory does not list");
  for (const SearchEntry& entry : entries) {
    if (entry.Name == "..") continue;
    CheckName(entry.Name);
    if ((entry.Attributes & FileAttribute::Directory) != 0) {
      ListDirectory(directory + entry.Name + "/", depth + 1, walk);
    } else {
      ReadMember(directory + entry.Name, walk);
    }
  }
}

}  // namespace

std::string PackInputOf(std::string_view pack_name, std::string_view bytes) {
  uint8_t chosen = 0;
  for (uint8_t at = 0; at < std::size(kPackInputNames); ++at) {
    if (PackFormatOf(kPackInputNames[at]) == PackFormatOf(pack_name)) {
      chosen = at;
      break;
    }
  }
  return std::string(1, static_cast<char>(chosen)) + std::string(bytes);
}

void RunPackInput(const std::string& directory, const uint8_t* data, size_t size) {
  if (size == 0) return;
  const std::string path = directory + std::string(kPackInputNames[data[0] % std::size(kPackInputNames)]);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  Walk walk;
  ListDirectory(path + "/", 0, walk);
  std::ifstream kept(path, std::ios::binary | std::ios::ate);
  if (static_cast<size_t>(kept.tellg()) != size - 1) FailCheck("the pack itself changed");
  kept.close();
  std::remove(path.c_str());
}

}  // namespace zarpo::fuzz
