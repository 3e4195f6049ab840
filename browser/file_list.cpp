#include "browser/file_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

#include "platform/cp437.h"
#include "platform/disk/directory_search.h"
#include "platform/disk/dos_time.h"

namespace zarpo {

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                                 "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
constexpr size_t kSizeFieldWidth = 8;

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string TwoDigits(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", value);
  return digits;
}

// The chains of one gap are independent, and repeating bubbling passes over a chain until none
// exchanges anything leaves it stably sorted; so each gap's work is a stable sort of each chain.
template <typename Greater>
void SortChainsOfEachGap(std::vector<uint32_t>& order, const Greater& greater) {
  const size_t count = order.size();
  const auto less = [&](uint32_t a, uint32_t b) { return greater(b, a); };
  std::vector<uint32_t> chain;
  for (size_t gap = count / 2; gap > 0; gap /= 2) {
    for (size_t start = 0; start < gap; ++start) {
      chain.clear();
      for (size_t i = start; i < count; i += gap) chain.push_back(order[i]);
      std::stable_sort(chain.begin(), chain.end(), less);
      size_t at = 0;
      for (size_t i = start; i < count; i += gap) order[i] = chain[at++];
    }
  }
}

}  // namespace

FileEntry MakeFileEntry(std::string_view name, uint8_t attributes, uint64_t size, uint32_t time) {
  FileEntry entry;
  entry.FullName = std::string(name);
  entry.Attr = attributes;
  entry.Size = size;
  entry.Time = time;
  const size_t dot = name.rfind('.');
  if (name == ".." || dot == std::string_view::npos) {
    entry.Name = entry.FullName;
  } else {
    entry.Name = std::string(name.substr(0, dot));
    entry.Ext = std::string(name.substr(dot + 1));
  }
  return entry;
}

std::string EntryFileName(const FileEntry& entry) { return entry.FullName; }

std::string ShownFileName(const FileEntry& entry) {
  std::string shown = ToScreenText(entry.FullName);
  if (shown.size() > kNameFieldWidth) {
    shown.resize(kNameFieldWidth - 1);
    shown += '~';
  }
  return shown;
}

bool IsDirectoryEntry(const FileEntry& entry) { return (entry.Attr & FileAttribute::Directory) != 0; }

std::string AttributeLetters(uint8_t attr) {
  std::string letters = "    ";
  if ((attr & FileAttribute::ReadOnly) != 0) letters[0] = 'R';
  if ((attr & FileAttribute::Hidden) != 0) letters[1] = 'H';
  if ((attr & FileAttribute::System) != 0) letters[2] = 'S';
  if ((attr & FileAttribute::Archive) != 0) letters[3] = 'A';
  return letters;
}

std::string SizeField(const FileEntry& entry) {
  if (IsDirectoryEntry(entry)) return RightAligned("<DIR>", kSizeFieldWidth);
  std::string digits = std::to_string(entry.Size);
  // A size too long for the field is shown in whole units rather than cut to its first digits.
  static constexpr std::array<char, 3> kUnits = {'K', 'M', 'G'};
  uint64_t scaled = entry.Size;
  for (size_t unit = 0; digits.size() > kSizeFieldWidth && unit < kUnits.size(); ++unit) {
    scaled /= 1024;
    digits = std::to_string(scaled) + kUnits[unit];
  }
  return RightAligned(digits, kSizeFieldWidth);
}

std::string EntryLine(const FileEntry& entry, bool long_listing) {
  std::string line = ShownFileName(entry);
  line.resize(kNameFieldWidth, ' ');
  if (!long_listing) return line;
  const DosDateTime when = UnpackDosTime(entry.Time);
  line += SizeField(entry);
  line += "    ";
  if (when.Month >= 1 && when.Month <= 12) line += kMonths[static_cast<size_t>(when.Month - 1)];
  line += TwoDigits(when.Day);
  line += ',';
  line += std::to_string(when.Year);
  line += "    ";
  line += RightAligned(std::to_string(when.Hour > 12 ? when.Hour - 12 : when.Hour), 2);
  line += ':';
  line += TwoDigits(when.Minute);
  line += when.Hour > 12 ? 'p' : 'a';
  line += "  ";
  line += AttributeLetters(entry.Attr);
  return line;
}

bool EntryGreater(const FileEntry& a, const FileEntry& b, int key) {
  switch (key) {
    case SortKey::DosOrder:
      return a.DosIndex > b.DosIndex;
    case SortKey::ByName:
      return a.Name != b.Name ? a.Name > b.Name : a.Ext > b.Ext;
    case SortKey::ByExtension:
      return a.Ext != b.Ext ? a.Ext > b.Ext : a.Name > b.Name;
    case SortKey::BySize:
      return a.Size > b.Size;
    case SortKey::ByTime:
      return a.Time > b.Time;
    default:
      return false;
  }
}

void SortList(std::vector<FileEntry>& entries, int key) {
  if (entries.size() < 2) return;
  const auto greater = [&](uint32_t a, uint32_t b) { return EntryGreater(entries[a], entries[b], key); };
  std::vector<uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  // When no two keys are equal there is only one sorted order, however it is reached.
  std::vector<uint32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) { return greater(b, a); });
  const bool keys_distinct =
      std::adjacent_find(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        return !greater(b, a);
      }) == sorted.end();
  if (keys_distinct) {
    order = std::move(sorted);
  } else {
    SortChainsOfEachGap(order, greater);
  }
  std::vector<FileEntry> reordered;
  reordered.reserve(entries.size());
  for (const uint32_t index : order) reordered.push_back(std::move(entries[index]));
  entries = std::move(reordered);
}

}  // namespace zarpo
