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

// Whether a sorts after b by a first field that compared as `first` (<0, 0, >0), then by a second.
bool Greater(int first, const std::string& a_second, const std::string& b_second) {
  return first != 0 ? first > 0 : a_second.compare(b_second) > 0;
}

// The entries in ascending order of the key, and each entry's rank in it: equal keys share a rank,
// and the ranks count up from 0 without gaps.
struct KeyRanks {
  std::vector<uint32_t> Sorted;  // entry numbers
  std::vector<uint32_t> Rank;    // by entry
  std::vector<uint32_t> Below;   // by rank: how many entries have a lower rank
};

KeyRanks RankEntries(const std::vector<FileEntry>& entries, int key) {
  const auto count = static_cast<uint32_t>(entries.size());
  const auto less = [&](uint32_t a, uint32_t b) { return EntryGreater(entries[b], entries[a], key); };
  KeyRanks ranks;
  ranks.Sorted.resize(count);
  std::iota(ranks.Sorted.begin(), ranks.Sorted.end(), 0u);
  std::sort(ranks.Sorted.begin(), ranks.Sorted.end(), less);
  ranks.Rank.resize(count);
  for (uint32_t at = 0; at < count; ++at) {
    if (at == 0 || less(ranks.Sorted[at - 1], ranks.Sorted[at])) ranks.Below.push_back(at);
    ranks.Rank[ranks.Sorted[at]] = static_cast<uint32_t>(ranks.Below.size() - 1);
  }
  return ranks;
}

// The passes of the shell sort over the entry numbers in order. The chains of one gap (the places
// start, start + gap, ...) are independent, and passes over a chain repeated until none exchanges
// anything leave it stably sorted; so each gap's passes sort each chain stably by rank. Taking the
// places in order of rank (equal ranks in place order) and giving each entry the next free place of
// its own chain does that for every chain at once, in two sweeps over the list.
class ChainSorter {
 public:
  explicit ChainSorter(const KeyRanks& ranks)
      : ranks_(ranks), by_rank_(ranks.Rank.size()), sorted_(ranks.Rank.size()) {}

  void SortChains(std::vector<uint32_t>& order, size_t gap) {
    next_.assign(ranks_.Below.begin(), ranks_.Below.end());
    for (size_t place = 0; place < order.size(); ++place) {
      by_rank_[next_[ranks_.Rank[order[place]]]++] = static_cast<uint32_t>(place);
    }
    next_.resize(gap);
    std::iota(next_.begin(), next_.end(), 0u);
    for (const uint32_t place : by_rank_) {
      uint32_t& free_place = next_[place % gap];
      sorted_[free_place] = order[place];
      free_place += static_cast<uint32_t>(gap);
    }
    order.swap(sorted_);
  }

 private:
  const KeyRanks& ranks_;
  std::vector<uint32_t> by_rank_;  // places in order of the rank of their entry
  std::vector<uint32_t> sorted_;
  std::vector<uint32_t> next_;     // the next free place, of each rank, then of each chain
};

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
  if (entry.IsPack) return RightAligned("<PACK>", kSizeFieldWidth);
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
      return Greater(a.Name.compare(b.Name), a.Ext, b.Ext);
    case SortKey::ByExtension:
      return Greater(a.Ext.compare(b.Ext), a.Name, b.Name);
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
  KeyRanks ranks = RankEntries(entries, key);
  std::vector<uint32_t> order;
  if (ranks.Below.size() == entries.size()) {
    // When no two keys are equal there is only one sorted order, however it is reached.
    order = std::move(ranks.Sorted);
  } else {
    order.resize(entries.size());
    std::iota(order.begin(), order.end(), 0u);
    ChainSorter sorter(ranks);
    for (size_t gap = order.size() / 2; gap > 0; gap /= 2) sorter.SortChains(order, gap);
  }
  std::vector<FileEntry> reordered;
  reordered.reserve(entries.size());
  for (const uint32_t index : order) reordered.push_back(std::move(entries[index]));
  entries = std::move(reordered);
}

}  // namespace zarpo
