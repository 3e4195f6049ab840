// The directory browser over a disk that the input makes up: listing after listing of entries whose
// names, sizes, times and counts come from the input, each read of the browser taking the next one,
// so that the directory changes between every two reads; or, for a few names, a real directory.

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "fuzz/fuzz_inputs.h"
#include "fuzz/input_bytes.h"
#include "platform/disk/dos_time.h"
#include "platform/disk/wildcard.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/window_toolkit.h"
#include "programs/list/list_viewer.h"

namespace zarpo::fuzz {

namespace {

constexpr size_t kLongestName = 255;
// A listing's second byte: up to 239 entries made from those read, or from 240 on 65,536 and then
// 1,024 more a step (80,896 at 255), rare enough among random bytes that most inputs stay quick.
constexpr uint8_t kFirstStepByte = 240;
constexpr size_t kManyEntries = 65'536;
constexpr size_t kGeneratedStep = 1024;
constexpr size_t kMostEntriesOfAll = 200'000;  // over all the listings of one input
constexpr size_t kMostListings = 32;
constexpr size_t kRealFiles = 8;
constexpr int64_t kKeyGapMs = 100;
constexpr size_t kMemoryStep = 2048;
const std::string kMadeUpDirectory = "/zarpo-fuzz-disk";

constexpr uint64_t kSizes[8] = {0, 0, 99'999'999, 100'000'000, 4'294'967'295, 4'294'967'296,
                                uint64_t{1} << 63, std::numeric_limits<uint64_t>::max()};
constexpr uint8_t kDirectoryBits = FileAttribute::ReadOnly | FileAttribute::Hidden | FileAttribute::System |
                                   FileAttribute::Directory | FileAttribute::Archive;
constexpr uint8_t kMustBeAsked = FileAttribute::Hidden | FileAttribute::System | FileAttribute::Directory;

// Key bytes 0-31: the keys of the list, its dialogs and the field editor; 32-127 that character;
// 128-255 pointer motion of -8..7 columns and -4..3 rows.
constexpr std::array<uint16_t, 32> kTableKeys = {
    ExtendedKey(Scan::Up),       ExtendedKey(Scan::Down),     ExtendedKey(Scan::Left),
    ExtendedKey(Scan::Right),    ExtendedKey(Scan::PageUp),   ExtendedKey(Scan::PageDown),
    ExtendedKey(Scan::Home),     ExtendedKey(Scan::End),      ExtendedKey(Scan::CtrlHome),
    ExtendedKey(Scan::CtrlEnd),  ExtendedKey(Scan::F1),       ' ',
    KeyCode::Enter,              KeyCode::Escape,             KeyCode::Backspace,
    ExtendedKey(Scan::Delete),   ExtendedKey(Scan::Insert),   ExtendedKey(Scan::AltLetter['D' - 'A']),
    ExtendedKey(Scan::AltLetter['N' - 'A']), ExtendedKey(Scan::AltLetter['E' - 'A']),
    ExtendedKey(Scan::AltLetter['S' - 'A']), ExtendedKey(Scan::AltLetter['T' - 'A']),
    ExtendedKey(Scan::AltLetter['O' - 'A']), ExtendedKey(Scan::AltLetter['Z' - 'A']),
    ExtendedKey(Scan::AltLetter['C' - 'A']), ExtendedKey(Scan::AltLetter['B' - 'A']),
    KeyCode::LeftButton,         KeyCode::RightButton,        KeyCode::WheelUp,
    KeyCode::WheelDown,          '/',                         '*'};

uint16_t KeyOfByte(uint8_t byte) {
  if (byte < kTableKeys.size()) return kTableKeys[byte];
  if (byte < 128) return byte;
  return MotionCode((byte & 15) - 8, ((byte >> 4) & 7) - 4);
}

// What a directory can hold as a name: no "/" and no NUL, at most 255 bytes, not empty.
std::string PossibleName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\0', '_');
  if (name.size() > kLongestName) name.resize(kLongestName);
  return name.empty() ? std::string("_") : name;
}

int64_t Seconds(InputBytes& in) {
  const auto low = static_cast<int64_t>(static_cast<int32_t>(in.Number32()));
  return low * (1 + (in.Byte() & 63));  // before 1980, after 2107, and far beyond either
}

SearchEntry MadeUpEntry(InputBytes& in) {
  SearchEntry entry;
  entry.Attributes = in.Byte() & kDirectoryBits;
  const uint8_t size_form = in.Byte();
  entry.Size = (size_form & 7) == 1 ? size_form >> 3 : kSizes[size_form & 7];
  entry.ModifiedSeconds = Seconds(in);
  entry.PackedTime = PackDosTime(entry.ModifiedSeconds);
  entry.Name = PossibleName(in.Text(in.Byte()));
  return entry;
}

// Listing after listing: a count of entries read from the input, then a number of steps of entries
// made from those with a running number in their names, up to well past 65,536 entries.
std::vector<std::vector<SearchEntry>> MadeUpListings(InputBytes& in) {
  std::vector<std::vector<SearchEntry>> listings;
  size_t entries_of_all = 0;
  while (!in.Empty() && listings.size() < kMostListings) {
    const size_t read = in.Byte();
    const uint8_t generated_form = in.Byte();
    const size_t generated = generated_form < kFirstStepByte
                                 ? generated_form
                                 : kManyEntries + (generated_form - kFirstStepByte) * kGeneratedStep;
    std::vector<SearchEntry> listing;
    for (size_t n = 0; n < read && !in.Empty(); ++n) listing.push_back(MadeUpEntry(in));
    const size_t model_count = listing.size();
    for (size_t n = 0; model_count > 0 && n < generated && entries_of_all + listing.size() < kMostEntriesOfAll;
         ++n) {
      SearchEntry entry = listing[n % model_count];
      const std::string number = std::to_string(n);
      entry.Name = entry.Name.substr(0, kLongestName - number.size()) + number;
      listing.push_back(std::move(entry));
    }
    entries_of_all += listing.size();
    listings.push_back(std::move(listing));
  }
  return listings;
}

// The disk as directory reading delivers it: each search the next listing (round again after the
// last), its entries that the pattern and the attribute set let through, in the listing's order.
class MadeUpDisk {
 public:
  explicit MadeUpDisk(std::vector<std::vector<SearchEntry>> listings) : listings_(std::move(listings)) {}

  std::vector<SearchEntry> FindMatches(const std::string& filespec, uint8_t attributes, bool directories_only) {
    std::vector<SearchEntry> matches;
    if (listings_.empty()) return matches;
    const std::string pattern = filespec.substr(filespec.rfind('/') + 1);
    for (const SearchEntry& entry : listings_[next_++ % listings_.size()]) {
      if (pattern.empty() || !WildcardMatch(pattern, entry.Name)) continue;
      if ((entry.Attributes & kMustBeAsked & ~attributes) != 0) continue;
      if (directories_only && (entry.Attributes & FileAttribute::Directory) == 0) continue;
      matches.push_back(entry);
    }
    return matches;
  }

 private:
  std::vector<std::vector<SearchEntry>> listings_;
  size_t next_ = 0;
};

// A few of the first listing's names as real files and directories in the directory; the real
// search reads there and nowhere else, so that the browse never lists the machine's own files.
void MakeRealEntries(const std::string& directory, const std::vector<std::vector<SearchEntry>>& listings) {
  if (listings.empty()) return;
  for (size_t n = 0; n < listings.front().size() && n < kRealFiles; ++n) {
    const SearchEntry& entry = listings.front()[n];
    if (entry.Name == "." || entry.Name == "..") continue;
    const std::string path = directory + entry.Name;
    if ((entry.Attributes & FileAttribute::Directory) != 0) {
      mkdir(path.c_str(), 0755);
    } else {
      std::ofstream(path, std::ios::binary) << "\x1b[1;33m" << entry.Name.substr(0, 16) << "\r\n";
    }
  }
}

struct ListHeader {
  explicit ListHeader(InputBytes& in) {
    const uint8_t flags = in.Byte();
    const uint8_t form = in.Byte();
    StartLong = (flags & 1) != 0;
    SelectDirectories = (flags & 2) != 0;
    AllowDirChange = (flags & 4) == 0;
    ListViewerBox = (flags & 8) == 0;
    RealDisk = (flags & 16) != 0;
    SortKey = 1 + (flags >> 5) % 5;
    Rows = (form & 1) != 0 ? 50 : 25;
    Ascending = (form & 2) == 0;
    Columns = 1 + ((form >> 2) & 7) % 6;
    const uint8_t memory = in.Byte();
    MemoryBudget = memory == 0 ? std::nullopt : std::optional<size_t>(memory * kMemoryStep);
    KeyCount = in.Byte();
    Spec = in.Text(in.Byte() & 31);
  }

  bool StartLong, SelectDirectories, AllowDirChange, ListViewerBox, RealDisk, Ascending;
  int SortKey, Rows, Columns;
  std::optional<size_t> MemoryBudget;
  size_t KeyCount;
  std::string Spec;
};

void EmptyDirectory(const std::string& directory) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

void RunListInput(const std::string& directory, const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  const ListHeader header(in);
  HeadlessBackend backend;
  backend.SetMaxRows(header.Rows);
  for (size_t key = 0; key < header.KeyCount && !in.Empty(); ++key) {
    backend.ScheduleKey(static_cast<int64_t>(key + 1) * kKeyGapMs, KeyOfByte(in.Byte()));
  }
  MadeUpDisk disk(MadeUpListings(in));

  Platform platform(backend, backend);
  if (header.Rows == 50) platform.SetCondensedRows();
  if (header.MemoryBudget) platform.SetMemoryBudget(*header.MemoryBudget);
  const size_t free_before = platform.LargestFreeBlock();
  for (int row = 1; row <= platform.ScreenRows(); ++row) {
    platform.WriteAt(1, row, static_cast<uint8_t>(row), std::string(kScreenColumns, static_cast<char>('A' + row % 26)));
  }
  platform.MoveCursor(7, 3);
  const ScreenBuffer before = platform.Screen();

  Viewer viewer(platform);
  WindowToolkit kit(platform);
  Browser browser(platform, kit, viewer);
  if (header.ListViewerBox) SetListSettings(browser.Settings, platform.ScreenRows());
  browser.Settings.StartLong = header.StartLong;
  browser.Settings.SelectDirectories = header.SelectDirectories;
  browser.Settings.AllowDirChange = header.AllowDirChange;
  browser.Settings.InitialSortKey = static_cast<uint8_t>(header.SortKey);
  browser.Settings.InitialAscending = header.Ascending ? 1 : 0;
  if (!header.ListViewerBox) browser.Settings.Columns = static_cast<uint8_t>(header.Columns);
  const std::string start = header.RealDisk ? RemoveSlash(directory) : kMadeUpDirectory;
  browser.CurrentDirectory = [&start]() -> std::optional<std::string> { return start; };
  if (header.RealDisk) {
    MakeRealEntries(directory, {disk.FindMatches("*", 0xFF, false)});
    browser.FindMatches = [&directory](const std::string& filespec, uint8_t attributes, bool directories_only,
                                       PackShelf* packs) {
      return filespec.starts_with(directory) ? SearchMatches(filespec, attributes, directories_only, packs)
                                             : std::vector<SearchEntry>();
    };
  } else {
    browser.FindMatches = [&disk](const std::string& filespec, uint8_t attributes, bool directories_only,
                                  PackShelf*) {
      return disk.FindMatches(filespec, attributes, directories_only);
    };
  }

  int16_t outcome = -1;
  const uint8_t rows = static_cast<uint8_t>(platform.ScreenRows());
  browser.BrowseDirectory(header.Spec.empty() ? "*.ANS" : header.Spec, outcome, 0, 0, rows, 0, false, false,
                          false, false);
  if (header.RealDisk) EmptyDirectory(directory);

  if (outcome != BrowseOutcome::Escaped && outcome != BrowseOutcome::Cancelled &&
      outcome != BrowseOutcome::NoMemory) {
    FailCheck("the browse ended in neither an escape, a cancel nor a shortage");
  }
  if (platform.LargestFreeBlock() != free_before) FailCheck("the browse kept memory of its budget");
  if (outcome != BrowseOutcome::NoMemory) {
    if (platform.Screen().Cells() != before.Cells()) FailCheck("the browse did not put the screen back");
    if (platform.Screen().Cursor().Column != before.Cursor().Column ||
        platform.Screen().Cursor().Row != before.Cursor().Row) {
      FailCheck("the browse did not put the cursor back");
    }
  }
}

}  // namespace zarpo::fuzz
