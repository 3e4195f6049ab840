#pragma once
// The entries of a listing as text, and their order: the pure parts of the file list.

#include <string>
#include <string_view>
#include <vector>

#include "browser/browse_state.h"

namespace zarpo {

constexpr size_t kNameFieldWidth = 12;
constexpr size_t kLongEntryWidth = 51;

// The name as a list entry is split for sorting: at the last dot, ".." whole.
FileEntry MakeFileEntry(std::string_view name, uint8_t attributes, uint64_t size, uint32_t time);

// The name to open: the whole name.
std::string EntryFileName(const FileEntry& entry);
// The name as its 12-character field shows it: screen text, cut with "~" as the last character shown.
std::string ShownFileName(const FileEntry& entry);
// Four letters, a blank for each bit that is clear: R read-only, H hidden, S system, A archive.
std::string AttributeLetters(uint8_t attr);
// An entry's size in the 8 columns of the long listing: "<PACK>", "<DIR>", the size, or for a size of more
// than 8 digits a whole number of K, M or G.
std::string SizeField(const FileEntry& entry);
// The entry's text: 12 characters in the short listing, 51 in the long one.
std::string EntryLine(const FileEntry& entry, bool long_listing);

bool IsDirectoryEntry(const FileEntry& entry);

// Whether a sorts after b on the key.
bool EntryGreater(const FileEntry& a, const FileEntry& b, int key);

// Sorts into ascending order of the key as a shell sort over halving gaps does, each gap's passes
// repeated until one makes no exchange: entries with equal keys end in the order that sort leaves.
void SortList(std::vector<FileEntry>& entries, int key);

}  // namespace zarpo
