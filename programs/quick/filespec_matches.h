#pragma once
// The files that a filespec of the quick viewer names: its matches in name order, and in the place of
// each pack among them the files of the pack's root that match "*.ANS", in name order (in the pack's
// own order when the shelf asks for it). A filespec may also name a place inside a pack
// ("acid-0796.zip/*.ANS").

#include <string>
#include <utility>
#include <vector>

#include "platform/disk/pack_place.h"

namespace zarpo {

struct FilespecMatch {
  FilespecMatch(std::string path, PackPlaceResult problem = PackPlaceResult::Found, std::string cut = std::string())
      : Path(std::move(path)), Problem(problem), Cut(std::move(cut)) {}

  std::string Path;
  // Found for a file to show; otherwise why the pack at Path could not be read.
  PackPlaceResult Problem = PackPlaceResult::Found;
  // For a pack that was read only in part, after the files that were: what a report says of it.
  std::string Cut;

  // Whether this is a report on the pack at Path rather than a file to show, and its words.
  bool IsReport() const { return Problem != PackPlaceResult::Found || !Cut.empty(); }
  std::string ReportText() const { return Cut.empty() ? PackProblemText(Problem) : Cut; }
};

// shelf keeps the packs read, for the opening of their members that follows (none: not kept).
std::vector<FilespecMatch> MatchFilespec(const std::string& filespec, PackShelf* shelf = nullptr);

// How a filespec that matched nothing is reported: the argument as typed when that names a directory
// or a file that cannot be read (the default extension made another name of it), else the filespec
// as searched, with the reason ("no such file", "is a directory", "permission denied").
struct NotFoundReport {
  std::string Name;
  std::string Reason;
};
NotFoundReport ReportOfNoMatch(const std::string& argument, const std::string& filespec);

}  // namespace zarpo
