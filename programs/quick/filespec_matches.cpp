#include "programs/quick/filespec_matches.h"

#include <algorithm>

#include "platform/disk/directory_search.h"
#include "platform/disk/open_failure.h"
#include "platform/disk/wildcard.h"

namespace zarpo {

namespace {

constexpr uint8_t kFilesAndPacks = FileAttribute::Archive | FileAttribute::Directory;

std::string DirectoryPartOf(const std::string& filespec) {
  const size_t slash = filespec.rfind('/');
  return slash == std::string::npos ? std::string() : filespec.substr(0, slash + 1);
}

// The plain files (and, with packs, the packs) that the search finds, in name order; inside a pack in
// its stored order when that is asked for.
std::vector<SearchEntry> SortedMatches(DirectorySearch& search, const std::string& filespec, uint8_t attributes,
                                       bool stored_order) {
  std::vector<SearchEntry> matches;
  for (int status = search.FindFirstMatch(filespec, attributes); status == SearchStatus::Found;
       status = search.FindNextMatch()) {
    const SearchEntry& match = search.Match();
    if ((match.Attributes & FileAttribute::Directory) != 0 && !match.IsPack) continue;
    matches.push_back(match);
  }
  // A pack's entries come in its stored order; the viewer shows them by name, as files on disk.
  if (stored_order && search.InPack()) return matches;
  std::sort(matches.begin(), matches.end(), [](const SearchEntry& a, const SearchEntry& b) { return a.Name < b.Name; });
  return matches;
}

// Why a name that exists was not matched; empty for a readable file that the search passes over (a
// hidden one) and for a name that does not exist.
std::string ReasonOfExistingName(const std::string& name) {
  if (!NameExists(name)) return "";
  const std::string reason = WhyNotOpened(name);
  return reason == kReadable ? "" : reason;
}

bool StoredOrder(const PackShelf* shelf) { return shelf != nullptr && shelf->StoredOrder(); }

void AddPackRoot(const std::string& pack, std::vector<FilespecMatch>& found, PackShelf* shelf) {
  DirectorySearch search(shelf);
  const std::vector<SearchEntry> members =
      SortedMatches(search, pack + "/" + std::string(kArtFilesMask), FileAttribute::Archive, StoredOrder(shelf));
  if (IsPackProblem(search.PackResult())) {
    found.push_back({pack, search.PackResult()});
    return;
  }
  for (const SearchEntry& member : members) found.push_back({pack + "/" + member.Name, PackPlaceResult::Found});
  if (!search.PackCut().empty()) found.push_back({pack, PackPlaceResult::Found, search.PackCut()});
}

}  // namespace

std::vector<FilespecMatch> MatchFilespec(const std::string& filespec, PackShelf* shelf) {
  std::vector<FilespecMatch> found;
  DirectorySearch search(shelf);
  const std::vector<SearchEntry> matches = SortedMatches(search, filespec, kFilesAndPacks, StoredOrder(shelf));
  std::string place = DirectoryPartOf(filespec);
  if (!place.empty()) place.pop_back();
  if (IsPackProblem(search.PackResult())) {
    found.push_back({place, search.PackResult()});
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
  if (!search.PackCut().empty()) found.push_back({place, PackPlaceResult::Found, search.PackCut()});
  return found;
}

NotFoundReport ReportOfNoMatch(const std::string& argument, const std::string& filespec) {
  if (argument != filespec) {
    const std::string typed_reason = ReasonOfExistingName(argument);
    if (!typed_reason.empty()) return {argument, typed_reason};
  }
  const std::string reason = ReasonOfExistingName(filespec);
  return {filespec, reason.empty() ? "no such file" : reason};
}

}  // namespace zarpo
