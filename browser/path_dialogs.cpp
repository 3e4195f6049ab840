// Changing what is listed: splitting a typed path spec into directory and mask, going one level up,
// the directory-and-mask dialog, the file-name entry and the prompt of an empty listing.

#include <optional>
#include <vector>

#include "browser/browser.h"

namespace zarpo {

namespace {

constexpr int kPromptWidth = 54;
constexpr int kFieldWidth = 53;
constexpr unsigned kRefusalHz = 800;
constexpr int kRefusalMs = 200;

// A directory path with "." and ".." steps worked out and doubled slashes dropped, so that going up
// from it goes where it looks as if it should. It starts and ends with "/".
std::string NormalDirectory(const std::string& directory) {
  std::vector<std::string> steps;
  size_t start = 0;
  while (start <= directory.size()) {
    size_t slash = directory.find('/', start);
    if (slash == std::string::npos) slash = directory.size();
    const std::string step = directory.substr(start, slash - start);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = slash + 1;
  }
  std::string normal = "/";
  for (const std::string& step : steps) normal += step + "/";
  return normal;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

}  // namespace

std::string AddSlash(const std::string& path) {
  return !path.empty() && path.back() == '/' ? path : path + "/";
}

std::string RemoveSlash(const std::string& path) {
  return !path.empty() && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

std::string ParentDirectory(const std::string& directory) {
  const std::string without = RemoveSlash(directory);
  const size_t slash = without.rfind('/');
  return slash == std::string::npos ? std::string() : without.substr(0, slash + 1);
}

void Browser::SplitPathSpec() {
  BrowseState& s = state_;
  const std::string& spec = s.Spec;
  const size_t last_slash = spec.rfind('/');
  if (last_slash == std::string::npos) {
    // A bare mask, or a drive and a mask ("A:*.ANS"): there are no drives, so a drive's current
    // directory is the start's.
    s.Mask = spec.find(':') == 1 ? spec.substr(2) : spec;
    s.Dir = AddSlash(s.StartDir);
  } else if (last_slash + 1 == spec.size()) {
    s.Mask = "*.*";
    s.Dir = spec;
  } else {
    s.Mask = spec.substr(last_slash + 1);
    s.Dir = spec.substr(0, last_slash + 1);
  }
  // A directory typed relative to where the browse started is taken from there.
  if (s.Dir.empty() || s.Dir.front() != '/') s.Dir = AddSlash(s.StartDir) + s.Dir;
  s.Dir = NormalDirectory(s.Dir);
}

std::optional<std::string> Browser::EditInPromptBox(std::string_view title, const std::string& initial) {
  std::vector<Cell> saved;
  if (!HoldScreenCopy(saved)) return std::nullopt;
  const int bx = OverlayLeft();
  kit_.DrawFilledFrame(bx, state_.Top, bx + kPromptWidth, state_.Top + 2, Settings.FrameFg, Settings.FrameBg, 2);
  kit_.WriteCenteredBetween(bx, bx + 55, state_.Top, Settings.HighlightFg, Settings.FrameBg, title);
  std::string edited = kit_.EditUpperLine(bx + 1, state_.Top + 1, kFieldWidth, initial);
  PutScreenCopyBack(saved);
  if (kit_.FieldEndKey == KitCode::Escape) return std::nullopt;
  return edited;
}

std::string Browser::FilenamePrompt(uint8_t c) {
  const bool empty_listing = c == 0;
  const std::string_view title = empty_listing ? "  No files  - enter filename  " : "  Enter filename (or Esc)  ";
  const std::string initial = empty_listing ? std::string() : std::string(1, static_cast<char>(c));
  return EditInPromptBox(title, initial).value_or(std::string());
}

int Browser::TakeTypedName() {
  BrowseState& s = state_;
  if (s.ChosenName.back() == ':') s.ChosenName += "*.*";
  if (HasWildcard(s.ChosenName) || s.ChosenName.back() == '/') {
    const std::string old_dir = s.Dir;
    const std::string old_mask = s.Mask;
    s.Spec = s.ChosenName;
    SplitPathSpec();
    if (!PlaceCanBeListed()) {
      s.Dir = old_dir;
      s.Mask = old_mask;
      return 1;
    }
    RereadList();
    return 1;
  }
  if (s.ChosenName.find_first_of("/:") == std::string::npos) s.ChosenName = s.Dir + s.ChosenName;
  return 0;
}

bool Browser::TypedFileName(uint8_t c) {
  state_.ChosenName = FilenamePrompt(c);
  return !state_.ChosenName.empty() && TakeTypedName() == 0;
}

int Browser::NoFilesPrompt() {
  state_.ChosenName = FilenamePrompt(0);
  if (state_.ChosenName.empty()) return 99;
  return TakeTypedName();
}

void Browser::ChangeDirectoryDialog() {
  BrowseState& s = state_;
  const std::string old_dir = s.Dir;
  const std::string old_mask = s.Mask;
  const std::optional<std::string> edited = EditInPromptBox("  Directory of Files  ", s.Dir + s.Mask);
  if (!edited) return;
  s.Spec = *edited;
  SplitPathSpec();
  if (!PlaceCanBeListed()) {
    s.Dir = old_dir;
    s.Mask = old_mask;
    return;
  }
  RereadList();
  if (s.Count == 0) {
    platform_.StartTone(kRefusalHz);
    platform_.PauseMs(kRefusalMs);
    platform_.StopTone();
    s.Dir = old_dir;
    s.Mask = old_mask;
    RereadList();
  }
}

// A directory typed or changed to through a pack: the pack's report when it cannot be read (or was
// read only in part), as Enter on its row gives it.
bool Browser::PlaceCanBeListed() {
  return !PathEntersPack(state_.Dir) || PackCanBeListed(RemoveSlash(state_.Dir));
}

void Browser::GoToParent() {
  if (state_.Dir == "/") return;
  state_.Dir = ParentDirectory(state_.Dir);
  RereadList();
}

}  // namespace zarpo
