#pragma once
// Everything one browse remembers: paths, the entry list with its counts, the box geometry, the
// visible window and the highlighted entry.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk/pack_place.h"

#include "platform/screen.h"
#include "platform/window_toolkit.h"

namespace zarpo {

namespace SortKey {
constexpr int DosOrder = 1, ByName = 2, ByExtension = 3, BySize = 4, ByTime = 5;
}  // namespace SortKey

// What a browse reports.
namespace BrowseOutcome {
constexpr int16_t Chosen = 0, Escaped = 1, NoMemory = 2, Cancelled = 3, NoCurrentDir = 99;
}  // namespace BrowseOutcome

// One listed entry. The name is kept whole for opening; Name and Ext split it at its last dot for
// sorting.
struct FileEntry {
  std::string FullName;
  std::string Name;
  std::string Ext;
  uint64_t Size = 0;
  uint32_t Time = 0;  // packed DOS date and time, date in the high 16 bits
  uint8_t Attr = 0;
  uint64_t DosIndex = 0;  // 1-based position in which the read added it
  bool IsPack = false;    // a pack: listed and entered as a directory
};

struct BrowseState {
  std::string Spec;       // the path spec most recently given
  std::string Dir;        // the directory listed, always ending in "/"
  std::string Mask;       // the file mask of the listing
  std::string StartDir;   // the current directory when the browse began
  std::string ChosenName;

  std::vector<FileEntry> Entries;  // in list order; the sort reorders it
  int64_t Count = 0;
  int64_t DirCount = 0;  // entries whose attribute is exactly 16
  uint64_t TotalBytes = 0;

  int ActiveKey = SortKey::DosOrder;
  bool Ascending = true;
  bool LongListing = true;
  int ColumnsInUse = 1;
  bool LongBox = false;

  int Left = 0, Right = 0, Top = 0, Separator = 0, Bottom = 0;
  int VisibleRows = 0;
  int ShortBottom = 0;
  int64_t First = 1, Last = 0, Current = 1;

  std::vector<Cell> SavedScreen;
  CursorRecord SavedCursor;
  bool OutOfMemory = false;
};

}  // namespace zarpo
