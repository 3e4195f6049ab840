#include "programs/quick/filespec_matches.h"

#include <algorithm>

#include "platform/disk/directory_search.h"
#include "platform/disk/wildcard.h"

namespace zarpo {

namespace {

constexpr uint8_t kFilesAndPacks = FileAttribute::Archive | FileAttribute::Directory;

std::string DirectoryPartOf(const std::string& filespec) {
  const size_t slash = filespec.rfind('/');
  return slash == std::string::npos ? std::string() : filespec.substr(0, slash + 1);
}

// The plain files (and, with packs, the packs) that the search finds, in name order.
std::vector<SearchEntry> SortedMatches(DirectorySearch& search, const std::string& filespec, uint8_t attributes) {
  std::vector<SearchEntry> matches;
  for (int status = search.FindFirstMatch(filespec, attributes); status == SearchStatus::Found;
       status = search.FindNextMatch()) {
    const SearchEntry& match = search.Match();
    if ((match.Attributes & FileAttribute::Directory) != 0 && !match.IsPack) continue;
    matches.push_back(match);
  }
  // A pack's entries come in its stored order; the viewer shows them by name, as files on disk.
  std::sort(matches.begin(), matches.end(), [](const SearchEntry& a, const SearchEntry& b) { return a.Name < b.Name; });
  return matches;
}

void AddPackRoot(const std::string& pack, std::vector<FilespecMatch>& found, PackShelf* shelf) {
  DirectorySearch search(shelf);
  const std::vector<SearchEntry> members = SortedMatches(search, pack + "/" + std::string(kArtFilesMask), FileAttribute::Archive);
  if (IsPackProblem(search.PackResult())) {
    found.push_back({pack, search.PackResult()});
    return;
  }
  for (const SearchEntry& member : members) found.push_back({pack + "/" + member.Name, PackPlaceResult::Found});
}

}  // namespace

std::vector<FilespecMatch> MatchFilespec(const std::string& filespec, PackShelf* shelf) {
  std::vector<FilespecMatch> found;
  DirectorySearch search(shelf);
  const std::vector<SearchEntry> matches = SortedMatches(search, filespec, kFilesAndPacks);
  if (IsPackProblem(search.PackResult())) {
    std::string pack = DirectoryPartOf(filespec);
    if (!pack.empty()) pack.pop_back();
    found.push_back({pack, search.PackResult()});
    return found;
  }
  const std::string directory = DirectoryPartOf(filespec);
  for (const SearchEntry& match : matches) {
    if (match.IsPack) {
      AddPackRoot(directory + match.Name, found, shelf);
    } else {
      found.push_back({directory + match.Name, PackPlaceResult::Found});
    }
  }
  return found;
}

}  // namespace zarpo
