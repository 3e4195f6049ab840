// Reading a directory into the list, releasing it, finding the n-th entry of the display order, and
// sorting with a notice.

#include "browser/browser.h"
#include "browser/file_list.h"
#include "platform/disk/directory_search.h"

namespace zarpo {

namespace {

constexpr uint8_t kSearchable = 0x37;     // the volume-label bit and bits 6 and 7 are dropped
constexpr uint8_t kFilesPass = 0x2F;      // everything but directories
// The shortage checks, the memory taken for an entry and the memory given back all count in this
// unit; the account balances only while they agree.
constexpr size_t kNodeBytes = sizeof(FileEntry);

}  // namespace

// Resets the counters but not Entries, so the old list must be freed first, as RereadList does;
// otherwise Count and Entries.size() would disagree.
void Browser::ReadDirectory() {
  const uint8_t attributes = Settings.FileAttr & kSearchable;
  state_.OutOfMemory = false;  // a shortage in one read does not cripple the next
  DrawListBox();
  state_.Count = 0;
  state_.TotalBytes = 0;
  state_.DirCount = 0;
  // Directories get a pass of their own with "*.*" so that the file mask does not hide them. The
  // second pass clears the directory bit: 0x37 becomes 0x27.
  if ((Settings.AllowDirChange || Settings.SelectDirectories) &&
      (attributes & FileAttribute::Directory) != 0) {
    ReadEntries("*.*", FileAttribute::Directory);
    if (attributes != FileAttribute::Directory) ReadEntries(state_.Mask, attributes & kFilesPass);
  } else {
    ReadEntries(state_.Mask, attributes & kFilesPass);
  }
  DrawHeader();
  // Entries already stand in the order they were found, so DOS order needs no sort here.
  if (state_.ActiveKey != SortKey::DosOrder) SortList(state_.Entries, state_.ActiveKey);
  if (state_.Count == 0) {
    kit_.WriteAt(state_.Left + 2, state_.Separator + 1, Settings.FileFg, Settings.ListBg, "No files ... ");
  } else {
    state_.First = 1;
    state_.Current = 1;
    LastFromFirst();
    RedrawPage();
  }
}

// Any status other than Found ends the loop, so a failing search returns what was gathered up to
// then, just as a finished one does.
std::vector<SearchEntry> SearchMatches(const std::string& filespec, uint8_t attributes, bool directories_only,
                                       PackShelf* packs) {
  std::vector<SearchEntry> matches;
  DirectorySearch search(packs);
  for (int status = search.FindFirstMatch(filespec, attributes, directories_only); status == SearchStatus::Found;
       status = search.FindNextMatch()) {
    matches.push_back(search.Match());
  }
  return matches;
}

void Browser::ReadEntries(const std::string& mask, uint8_t attributes) {
  if (!HeapHolds(2 * kNodeBytes)) {
    state_.OutOfMemory = true;
    return;
  }
  ShowListNotice("Reading files");
  const bool directories_pass = attributes == FileAttribute::Directory;
  const std::vector<SearchEntry> matches =
      FindMatches(state_.Dir + mask, attributes, directories_pass, &viewer_.Packs());
  for (size_t at = 0; at < matches.size(); ++at) {
    // The check for two nodes above covers the first entry. A shortage later on keeps the entries
    // already added and only marks the list as incomplete.
    if (at > 0 && !HeapHolds(kNodeBytes)) {
      state_.OutOfMemory = true;
      break;
    }
    AddFoundEntry(matches[at], directories_pass);
  }
}

// The rejections come before any memory is taken, so Entries, the counters and the memory account
// move together. DosIndex starts at 1 and runs on from the directory pass into the file pass.
void Browser::AddFoundEntry(const SearchEntry& found, bool directories_pass) {
  if (directories_pass && found.Attributes != FileAttribute::Directory) return;
  if (found.Name == ".") return;
  if (found.Name == ".." && state_.Dir == "/") return;  // a root has no parent to go to
  FileEntry entry = MakeFileEntry(found.Name, found.Attributes, found.Size, found.PackedTime);
  entry.DosIndex = static_cast<uint64_t>(state_.Count) + 1;
  entry.IsPack = found.IsPack;
  platform_.TakeMemory(kNodeBytes);
  state_.Entries.push_back(std::move(entry));
  state_.TotalBytes += found.Size;
  ++state_.Count;
  if (found.Attributes == FileAttribute::Directory) ++state_.DirCount;
}

void Browser::FreeList() {
  // The amount comes from the size of the list, so this must precede the clear.
  platform_.GiveMemory(state_.Entries.size() * kNodeBytes);
  state_.Entries.clear();
}

// Descending order is the same vector read from its far end: of 5 entries, n = 2 is index 1
// ascending and index 3 descending. An n out of range is pulled to the nearest end, but the list
// must not be empty.
const FileEntry& Browser::EntryAt(int64_t n) const {
  const auto count = static_cast<int64_t>(state_.Entries.size());
  if (n < 1) n = 1;
  if (n > count) n = count;
  return state_.Ascending ? state_.Entries[static_cast<size_t>(n - 1)]
                          : state_.Entries[static_cast<size_t>(count - n)];
}

void Browser::SortAndShow() {
  kit_.BlankArea(state_.Left + 1, state_.Separator + 1, state_.Right - 1, state_.Bottom - 1, Settings.FileFg,
                 Settings.ListBg);
  ShowListNotice("Sorting files");
  SortList(state_.Entries, state_.ActiveKey);
  state_.First = 1;
  state_.Current = 1;
  LastFromFirst();
  RedrawPage();
}

void Browser::ShowListNotice(std::string_view text) {
  kit_.WriteAt(state_.Left + 2, state_.Separator + 1, Settings.FileFg + 128, Settings.ListBg, text);
  // Presented at once, because the caller goes straight on to reading or sorting.
  platform_.PresentNow();
}

void Browser::RereadList() {
  FreeList();
  ReadDirectory();
}

}  // namespace zarpo
