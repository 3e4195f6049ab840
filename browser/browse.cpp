// One browse: the screen saved, the directory listed, every pick viewed with the list put back after
// it, and the screen given back at the end.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "browser/browser.h"

namespace zarpo {

namespace {

constexpr int kViewSnapshot = 1;
constexpr int kMouseColumnStep = 3;

}  // namespace

// Starts with PATH_MAX bytes and doubles the buffer while getcwd reports it too small; any other
// error gives nothing.
std::optional<std::string> SystemCurrentDirectory() {
  std::vector<char> path(PATH_MAX);
  for (;;) {
    if (getcwd(path.data(), path.size()) != nullptr) return std::string(path.data());
    if (errno != ERANGE) return std::nullopt;
    path.resize(path.size() * 2);
  }
}

Browser::Browser(Platform& platform, WindowToolkit& kit, Viewer& viewer)
    : platform_(platform), kit_(kit), viewer_(viewer) {
  ResetBrowserSettings();
  kit_.MouseColumnStep = kMouseColumnStep;
}

void Browser::ResetBrowserSettings() { Settings = DefaultBrowserSettings(platform_.IsColourDisplay()); }

// Must run before the screen is saved: it clears the last browse's state and sets KitRows, from
// which ScreenBytes works out the size of the copy.
void Browser::StartBrowse(const std::string& mask, uint8_t rows) {
  state_ = BrowseState{};
  state_.Spec = mask;
  kit_.KitRows = rows;
  state_.LongListing = Settings.StartLong;
  state_.Ascending = Settings.InitialAscending == 1;
  state_.ActiveKey = Settings.InitialSortKey;
  state_.ColumnsInUse = state_.LongListing ? 1 : Settings.Columns;
}

std::string Browser::BrowseDirectory(std::string mask, int16_t& outcome, uint16_t BaudRate,
                                     uint8_t NonstopDelay, uint8_t rows, uint8_t EscTranslate, bool Nonstop,
                                     bool PlayMusic, bool BlankScreen, bool PromptAfterView) {
  StartBrowse(mask, rows);
  // Returns without Finish, since no copy is held yet and Finish would give back memory that was
  // never taken.
  if (!HoldScreenCopy(state_.SavedScreen)) {
    outcome = BrowseOutcome::NoMemory;
    return std::string();
  }
  state_.SavedCursor = kit_.ReadCursor();
  kit_.HideCursor();

  const std::optional<std::string> start_dir = CurrentDirectory();
  if (!start_dir) {
    Finish();
    outcome = BrowseOutcome::NoCurrentDir;
    return std::string();
  }
  state_.StartDir = *start_dir;
  outcome = BrowseOutcome::Chosen;

  SplitPathSpec();
  ComputeGeometry();
  // Kept as the short box's bottom edge before anything can change the height.
  state_.ShortBottom = state_.Bottom;
  ReadDirectory();
  if (state_.OutOfMemory) {
    Finish();
    outcome = BrowseOutcome::NoMemory;
    return std::string();
  }

  // Each pass handles one pick. A viewed file leads back to the list, and only Escaped or
  // Cancelled ends the browse.
  do {
    PickLoop(outcome);
    if (outcome == BrowseOutcome::Chosen) {
      kit_.SnapshotScreen(kViewSnapshot);
      viewer_.ViewAnsiFile("", state_.ChosenName, "", BaudRate, NonstopDelay, EscTranslate, Nonstop,
                           PlayMusic, BlankScreen, PromptAfterView);
      // The wait comes before the snapshot is restored, which would otherwise wipe the report off
      // the screen.
      if (viewer_.OpenFailed()) viewer_.LetTheReportBeRead();
      kit_.RestoreSnapshot(kViewSnapshot);
      kit_.DiscardSnapshot(kViewSnapshot);
    }
  } while (outcome != BrowseOutcome::Escaped && outcome != BrowseOutcome::Cancelled);
  Finish();
  return state_.ChosenName;
}

bool Browser::HoldScreenCopy(std::vector<Cell>& copy) {
  if (!HeapHolds(ScreenBytes())) return false;
  platform_.TakeMemory(ScreenBytes());
  // A cell takes two bytes, so 25 rows of 80 columns take 4000 bytes from the budget and copy 2000
  // cells.
  kit_.CopyFromScreen(copy, ScreenBytes() / 2);
  return true;
}

void Browser::ReleaseScreenCopy(std::vector<Cell>& copy) {
  // The size is worked out again and not remembered, so KitRows and the screen's width must be the
  // same as when the copy was taken.
  platform_.GiveMemory(ScreenBytes());
  copy.clear();
  copy.shrink_to_fit();
}

void Browser::PutScreenCopyBack(std::vector<Cell>& copy) {
  kit_.CopyToScreen(copy, copy.size());
  ReleaseScreenCopy(copy);
}

// Undoes what BrowseDirectory set up, also when it stops early after saving the screen. The copy
// is released last because putting the screen back needs its cells, and it is released even when
// RestoreOnExit is off.
void Browser::Finish() {
  if (Settings.RestoreOnExit) PutSavedScreenBack();
  kit_.PlaceCursor(state_.SavedCursor.Column, state_.SavedCursor.Row);
  kit_.SetCursorShape(state_.SavedCursor.ShapeStart, state_.SavedCursor.ShapeEnd);
  FreeList();
  ReleaseScreenCopy(state_.SavedScreen);
}

}  // namespace zarpo
