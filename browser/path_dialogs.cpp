// Changing what is listed: splitting a typed path spec into directory and mask, going one level up,
// the directory-and-mask dialog, the file-name entry and the prompt of an empty listing.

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
  const size_t first_colon = spec.find(':');
  if (last_slash == std::string::npos && first_colon == std::string::npos) {
    s.Mask = spec;
    s.Dir = AddSlash(s.StartDir);
  } else if (last_slash != std::string::npos && last_slash + 1 == spec.size()) {
    s.Mask = "*.*";
    s.Dir = spec;
  } else if (last_slash == std::string::npos && first_colon == 1) {
    // A drive and a mask: there are no drives, so their current directory is the start's.
    s.Mask = spec.substr(2);
    s.Dir = AddSlash(s.StartDir);
  } else if (last_slash == std::string::npos) {
    s.Mask = spec;
    s.Dir.clear();
  } else {
    s.Mask = spec.substr(last_slash + 1);
    s.Dir = spec.substr(0, last_slash + 1);
  }
  // A directory typed relative to where the browse started is taken from there.
  if (s.Dir.empty() || s.Dir.front() != '/') s.Dir = AddSlash(s.StartDir) + s.Dir;
  s.Dir = NormalDirectory(s.Dir);
}

std::string Browser::FilenamePrompt(uint8_t c) {
  if (!HeapHolds(ScreenBytes())) return std::string();
  std::vector<Cell> saved;
  platform_.TakeMemory(ScreenBytes());
  kit_.CopyFromScreen(saved, ScreenBytes() / 2);
  const int bx = state_.Left + 55 <= 80 ? state_.Left : 11;
  kit_.DrawFilledFrame(bx, state_.Top, bx + kPromptWidth, state_.Top + 2, Settings.FrameFg, Settings.FrameBg, 2);
  const bool empty_listing = c == 0;
  const std::string title = empty_listing ? "  No files  - enter filename  " : "  Enter filename (or Esc)  ";
  const std::string initial = empty_listing ? std::string() : std::string(1, static_cast<char>(c));
  kit_.WriteCenteredBetween(bx, bx + 55, state_.Top, Settings.HighlightFg, Settings.FrameBg, title);
  const std::string edited = kit_.EditUpperLine(bx + 1, state_.Top + 1, kFieldWidth, initial);
  kit_.CopyToScreen(saved, saved.size());
  platform_.GiveMemory(ScreenBytes());
  return kit_.FieldEndKey == KitCode::Escape ? std::string() : edited;
}

int Browser::TakeTypedName() {
  BrowseState& s = state_;
  if (s.ChosenName.back() == ':') s.ChosenName += "*.*";
  if (HasWildcard(s.ChosenName) || s.ChosenName.back() == '/') {
    s.Spec = s.ChosenName;
    SplitPathSpec();
    RereadList();
    return 1;
  }
  if (s.ChosenName.find_first_of("/:") == std::string::npos) s.ChosenName = s.Dir + s.ChosenName;
  return 0;
}

void Browser::TypedFileName(uint8_t c, int16_t& outcome, bool& done) {
  (void)outcome;
  state_.ChosenName = FilenamePrompt(c);
  if (state_.ChosenName.empty()) return;
  done = TakeTypedName() == 0;
}

int Browser::NoFilesPrompt() {
  state_.ChosenName = FilenamePrompt(0);
  if (state_.ChosenName.empty()) return 99;
  return TakeTypedName();
}

void Browser::ChangeDirectoryDialog() {
  BrowseState& s = state_;
  if (!HeapHolds(ScreenBytes())) return;
  const std::string old_dir = s.Dir;
  const std::string old_mask = s.Mask;
  std::vector<Cell> saved;
  platform_.TakeMemory(ScreenBytes());
  kit_.CopyFromScreen(saved, ScreenBytes() / 2);
  const int bx = s.Left + 55 <= 80 ? s.Left : 11;
  kit_.DrawFilledFrame(bx, s.Top, bx + kPromptWidth, s.Top + 2, Settings.FrameFg, Settings.FrameBg, 2);
  kit_.WriteCenteredBetween(bx, bx + 55, s.Top, Settings.HighlightFg, Settings.FrameBg,
                            "  Directory of Files  ");
  const std::string edited = kit_.EditUpperLine(bx + 1, s.Top + 1, kFieldWidth, s.Dir + s.Mask);
  kit_.CopyToScreen(saved, saved.size());
  platform_.GiveMemory(ScreenBytes());
  if (kit_.FieldEndKey == KitCode::Escape) return;
  s.Spec = edited;
  SplitPathSpec();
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

void Browser::GoToParent() {
  if (state_.Dir == "/") return;
  state_.Dir = ParentDirectory(state_.Dir);
  RereadList();
}

}  // namespace zarpo
