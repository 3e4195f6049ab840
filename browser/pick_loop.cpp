// The pick loop: one code at a time from the keyboard and the mouse moves the bar, pages, sorts,
// switches the listing, enters directories and picks a name; F1 shows the help box.

#include <algorithm>
#include <array>

#include "browser/browser.h"
#include "browser/file_list.h"
#include "platform/disk/directory_search.h"

namespace zarpo {

namespace {

constexpr int kReportSnapshot = 2;  // the list under a report of a pack that cannot be read

// Codes of the toolkit's reader: 128 + scan code for the extended keys.
namespace Code {
constexpr uint8_t Space = 32;
// The Up key has scan code 72, which gives 200.
constexpr uint8_t Home = 199, Up = 200, PgUp = 201, Left = 203, Right = 205, End = 207, Down = 208,
                  PgDn = 209, CtrlEnd = 245, CtrlHome = 247, F1 = 187;
constexpr uint8_t AltD = 160, AltN = 177, AltE = 146, AltS = 159, AltT = 148, AltO = 152, AltZ = 172,
                  AltC = 174, AltB = 176;
}  // namespace Code

// Extended codes lie above 'z' and pass unchanged. A letter that starts a typed name reaches the
// prompt in upper case.
uint8_t UpperCased(uint8_t code) { return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 32) : code; }

constexpr int kHelpWidth = 54;
// The distance from the top border to the bottom one, so the box takes 15 rows.
constexpr int kHelpHeight = 14;
constexpr int kHelpColour = 3;
constexpr int kHelpBackground = 0;
constexpr int kHelpPromptColour = 14;

}  // namespace

// Returns once a name stands in ChosenName or the user has left. outcome is written only on
// leaving; after a pick it keeps the value the caller gave it.
void Browser::PickLoop(int16_t& outcome) {
  for (;;) {
    // Tested before each key, since a command may have led to an empty directory. A result of 1
    // means that the typed text was a place rather than a file name: the list was reread or the
    // place refused, and Count decides again.
    while (state_.Count == 0) {
      const int result = NoFilesPrompt();
      if (result == 0) return;
      if (result == 99) {
        outcome = BrowseOutcome::Cancelled;
        return;
      }
    }
    const uint8_t code = UpperCased(kit_.ReadKeyOrMouse());
    if (HandleKey(code, outcome)) return;
  }
}

// For targets inside the visible window only, as it does not scroll. The old entry is redrawn in
// its own colours before Current changes, or the bar would stay behind on it.
void Browser::MoveBarTo(int64_t n) {
  DrawEntry(state_.Current);
  state_.Current = n;
  DrawBar(n);
}

// The caller has checked that the target exists. A step is at most one row, so scrolling one row
// is enough: with 9 rows of 5 and First = 1, going from 43 to 48 passes Last = 45, and First
// becomes 6.
void Browser::StepDown(int64_t by) {
  DrawEntry(state_.Current);
  state_.Current += by;
  if (state_.Current > state_.Last) {
    ScrollDownRow();
  } else {
    DrawBar(state_.Current);
  }
}

void Browser::StepUp(int64_t by) {
  DrawEntry(state_.Current);
  state_.Current -= by;
  if (state_.Current < state_.First) {
    ScrollUpRow();
  } else {
    DrawBar(state_.Current);
  }
}

// True ends the pick loop; false asks for the next key. A key whose setting is off does nothing.
bool Browser::HandleKey(uint8_t code, int16_t& outcome) {
  BrowseState& s = state_;
  const int64_t columns = s.ColumnsInUse;
  const int64_t page = columns * s.VisibleRows;
  switch (code) {
    case KitCode::Enter:
    case KitCode::LeftButton:
      return Pick();
    case KitCode::Escape:
    case KitCode::RightButton:
      if (!Settings.AllowEscape) return false;
      outcome = BrowseOutcome::Escaped;
      // A name left from an earlier prompt must not look like a choice.
      s.ChosenName.clear();
      return true;
    case Code::Space:
      if (Settings.AllowToggle) SwitchListingForm();
      return false;
    case KitCode::MouseDown:
    case Code::Down:
      // Moves only if an entry stands directly below: of 48 entries in five columns, 44 has none,
      // as 49 is past the end.
      if (columns + s.Current <= s.Count) StepDown(columns);
      return false;
    case KitCode::MouseUp:
    case Code::Up:
      if (columns < s.Current) StepUp(columns);
      return false;
    case Code::Right:
      if (s.Current < s.Count) StepDown(1);
      return false;
    case Code::Left:
      if (s.Current > 1) StepUp(1);
      return false;
    case KitCode::MouseRight:
      // The mouse stays within its row, while the Right key runs on into the next one. A multiple
      // of the column count ends a row, so a single column allows no move.
      if (s.Current % columns != 0 && s.Current < s.Last) MoveBarTo(s.Current + 1);
      return false;
    case KitCode::MouseLeft:
      // One column needs its own test: a remainder by 1 is 0 and would pass the second condition.
      if (columns != 1 && s.Current % columns != 1) MoveBarTo(s.Current - 1);
      return false;
    case Code::Home:
      HomeKey();
      return false;
    case Code::End:
      EndKey();
      return false;
    case Code::CtrlHome:
      if (s.Current > 1) {
        // With the first window already showing, moving the bar saves redrawing the page.
        if (s.First == 1) {
          MoveBarTo(1);
        } else {
          GoTop();
        }
      }
      return false;
    case Code::CtrlEnd:
      if (s.Current < s.Count) {
        if (s.Last == s.Count) {
          MoveBarTo(s.Count);
        } else {
          // FirstFromLast reads Last, and the redraw reads Current, so both are set before they
          // are needed.
          s.Last = s.Count;
          FirstFromLast();
          s.Current = s.Count;
          RedrawPage();
        }
      }
      return false;
    case Code::PgUp:
      if (s.Current > 1) {
        if (s.First > 1) s.First = std::max<int64_t>(s.First - page, 1);
        LastFromFirst();
        // Bar and window go back by the same amount, so the bar keeps its place on the screen
        // until one of them stops at 1. With a page of 45, First 51 and Current 53 become 6 and 8.
        s.Current = std::max<int64_t>(s.Current - page, 1);
        RedrawPage();
      }
      return false;
    case Code::PgDn:
      PageDown();
      return false;
    case Code::AltD:
      ChooseSortKey(SortKey::DosOrder);
      return false;
    case Code::AltN:
      ChooseSortKey(SortKey::ByName);
      return false;
    case Code::AltE:
      ChooseSortKey(SortKey::ByExtension);
      return false;
    case Code::AltS:
      ChooseSortKey(SortKey::BySize);
      return false;
    case Code::AltT:
      ChooseSortKey(SortKey::ByTime);
      return false;
    case Code::AltO:
      if (Settings.AllowSort) {
        // No sort is needed, because EntryAt reads the same vector from the other end. The
        // positions now mean other entries, so the bar returns to the top.
        s.Ascending = !s.Ascending;
        s.First = 1;
        s.Current = 1;
        LastFromFirst();
        RedrawPage();
      }
      return false;
    case Code::AltZ:
      if (Settings.AllowResize) SwitchBoxHeight();
      return false;
    case Code::AltC:
      if (Settings.AllowDirChange) ChangeDirectoryDialog();
      return false;
    case Code::AltB:
      if (Settings.AllowDirChange) GoToParent();
      return false;
    case Code::F1:
      if (Settings.AllowHelp) ShowHelp();
      return false;
    default:
      // The space was taken above as the toggle key. The prompt opens only when typing is allowed,
      // and only a plain file name ends the loop; a mask or directory just changes the list.
      return code >= 33 && code <= 126 && Settings.AllowTyping && TypedFileName(code);
  }
}

bool Browser::Pick() {
  if (state_.Count == 0) return false;
  // A reference into Entries, so it must not be used after RereadList, which clears them.
  const FileEntry& entry = EntryAt(state_.Current);
  if (!IsDirectoryEntry(entry)) {
    state_.ChosenName = state_.Dir + EntryFileName(entry);
    return true;
  }
  const std::string name = EntryFileName(entry);
  // Asked before Dir changes, so that a refused pack leaves the directory and its list as they
  // are.
  if (entry.IsPack && !PackCanBeListed(state_.Dir + name)) return false;
  // From "/a/b/", ".." leads to "/a/" and "c" to "/a/b/c/"; Dir keeps its closing slash.
  state_.Dir = name == ".." ? ParentDirectory(state_.Dir) : state_.Dir + name + "/";
  if (Settings.SelectDirectories) {
    state_.ChosenName = RemoveSlash(state_.Dir);
    return true;
  }
  RereadList();
  return false;
}

// A pack that cannot be read is reported as the viewer reports a file that it cannot open, and the
// folder stays listed; one read only in part is reported so, and listed as far as it was read.
bool Browser::PackCanBeListed(const std::string& pack) {
  DirectorySearch search(&viewer_.Packs());
  // Run for the state of the pack that it leaves in search; whether an entry matches is not looked
  // at.
  search.FindFirstMatch(pack + "/*.*", FileAttribute::Directory);
  const bool problem = IsPackProblem(search.PackResult());
  if (!problem && search.PackCut().empty()) return true;
  kit_.SnapshotScreen(kReportSnapshot);
  viewer_.ReportUnreadable(pack, problem ? PackProblemText(search.PackResult()) : search.PackCut());
  viewer_.LetTheReportBeRead();
  kit_.RestoreSnapshot(kReportSnapshot);
  kit_.DiscardSnapshot(kReportSnapshot);
  return !problem;
}

// One column goes to the top of the list; several go to the start of the row. In five columns, 8
// goes back by 7 % 5 = 2 to 6.
void Browser::HomeKey() {
  BrowseState& s = state_;
  const int64_t columns = s.ColumnsInUse;
  if (columns == 1) {
    if (s.First == 1) {
      MoveBarTo(1);
    } else {
      GoTop();
    }
  } else if (s.Current % columns != 1) {
    MoveBarTo(s.Current - ((s.Current - 1) % columns));
  }
}

void Browser::EndKey() {
  BrowseState& s = state_;
  const int64_t columns = s.ColumnsInUse;
  if (columns == 1) {
    if (s.Count <= s.Last) {
      MoveBarTo(s.Count);
    } else {
      GoEnd();
    }
  } else if (s.Current % columns != 0) {
    // The end of the row, or the last entry where the row is not full. In five columns 8 goes to
    // 10, but 46 of 48 entries goes to 48 instead of 50.
    MoveBarTo(std::min(s.Current + columns - (s.Current % columns), s.Last));
  }
}

// Pages the window while entries lie below it; in the last window only the bar moves.
void Browser::PageDown() {
  BrowseState& s = state_;
  if (s.Current >= s.Count) return;
  const int64_t columns = s.ColumnsInUse;
  const int64_t page = columns * s.VisibleRows;
  if (s.Last < s.Count) {
    s.First += page;
    s.Last += page;
    s.Current += page;
    // The window would run past the end, so it is laid back to finish there. With 48 entries and a
    // page of 45, First 1 and Current 10 become 46 and 55, then First is set to 6 and the bar to
    // 48.
    if (s.Last > s.Count) {
      s.Last = s.Count;
      FirstFromLast();
      if (s.Current < s.First) {
        while (s.Current < s.First) s.Current += columns;
      } else if (s.Current > s.Last) {
        s.Current = s.Last;
      }
    }
    RedrawPage();
  } else {
    DrawEntry(s.Current);
    // A page from anywhere in the last window passes its end, so both branches bring the bar to
    // the last entry.
    s.Current = columns + s.Current > s.Count ? s.Last : std::min(s.Current + page, s.Last);
    DrawBar(s.Current);
  }
}

void Browser::ChooseSortKey(int key) {
  // Choosing the active key again neither sorts nor moves the bar.
  if (!Settings.AllowSort || key == state_.ActiveKey) return;
  state_.ActiveKey = key;
  SortAndShow();
}

// Wipes the box by restoring what lay beneath it, so that a box of another shape can be drawn
// without remains of the old one.
void Browser::PutSavedScreenBack() { kit_.CopyToScreen(state_.SavedScreen, state_.SavedScreen.size()); }

// The new form must be set before ComputeGeometry, which takes the width from it. Current is kept,
// and a window that holds it is looked for.
void Browser::SwitchListingForm() {
  BrowseState& s = state_;
  s.LongListing = !s.LongListing;
  s.ColumnsInUse = s.LongListing ? 1 : Settings.Columns;
  PutSavedScreenBack();
  ComputeGeometry();
  // ComputeGeometry has just set the height of the short box, so a tall box must be given its own
  // again.
  if (s.LongBox) SetBoxBottom(Settings.LongBoxBottom);
  // The window that holds the bar.
  const int64_t page = static_cast<int64_t>(s.ColumnsInUse) * s.VisibleRows;
  // A page of zero would never move First forward, and the search below would not end.
  if (page > 0 && s.Count > 0) {
    // Tries window after window from the top. With 48 entries, 9 rows of one column and the bar on
    // 20, it passes 1-9 and 10-18 and stops at 19-27.
    for (s.First = 1;; s.First += page) {
      s.Last = s.First + page - 1;
      if (s.Last > s.Count) {
        s.Last = s.Count;
        // The last window is filled backwards rather than left part empty: 46-54 becomes 40-48.
        if (s.Last - (page - 1) > 0) s.First = s.Last - (page - 1);
      }
      if (s.First <= s.Current && s.Current <= s.Last) break;
      if (s.Last >= s.Count) break;  // the bar lies past the list's end: keep the last window
    }
  }
  DrawListBox();
  DrawHeader();
  RedrawPage();
}

void Browser::SwitchBoxHeight() {
  BrowseState& s = state_;
  if (s.LongBox) {
    PutSavedScreenBack();
    s.LongBox = false;
    SetBoxBottom(s.ShortBottom);
    LastFromFirst();
    // First stays where it was, so in the shorter window the bar may lie below the last row and is
    // pulled up to it.
    if (s.Current > s.Last) s.Current = s.Last;
  } else {
    // A tall box must reach lower than the present one and still fit the screen. This is tested
    // before anything has been changed.
    if (Settings.LongBoxBottom <= s.Bottom || Settings.LongBoxBottom > kit_.KitRows) return;
    PutSavedScreenBack();
    s.LongBox = true;
    SetBoxBottom(Settings.LongBoxBottom);
    LastFromFirst();
  }
  DrawListBox();
  DrawHeader();
  RedrawPage();
}

void Browser::ShowHelp() {
  const BrowseState& s = state_;
  const int rows = kit_.KitRows;
  const int hx = OverlayLeft();
  // Level with the list box if 15 rows fit below its top, otherwise near the middle: of 25 rows, a
  // top of 12 does not fit and the help starts at 4.
  const int hy = s.Top + 15 <= rows ? s.Top : (rows - 15) / 2 - 1;
  std::vector<Cell> saved;
  // Without a copy of the screen the help could not be taken away again, so it is not shown.
  if (!HoldScreenCopy(saved)) return;
  kit_.DrawFilledFrame(hx, hy, hx + kHelpWidth, hy + kHelpHeight, kHelpColour, kHelpBackground, 2);

  static constexpr std::array<const char*, 5> kKeyNames = {" DOS", " NAME", " EXT", " SIZE", " TIME"};
  std::string current = " Current: ";
  if (s.ActiveKey >= 1 && s.ActiveKey <= 5) current += kKeyNames[static_cast<size_t>(s.ActiveKey - 1)];
  current += s.Ascending ? " in ASCENDING order" : " in DESCENDING order";
  kit_.WriteCenteredBetween(hx, hx + 55, hy + kHelpHeight, Settings.HighlightFg, Settings.FrameBg, current);

  // RowOffset counts from the top border. The rows are fixed, so a group that is switched off
  // leaves its place empty instead of moving the others up.
  struct HelpLine {
    int RowOffset;
    KeyLabelTexts::Label Label;
    const char* Text;
  };
  static constexpr std::array<HelpLine, 6> kSortLines = {{
      {2, KeyLabelTexts::AltD, "sort in native DOS order"},
      {3, KeyLabelTexts::AltN, "sort alphabetically by file Name"},
      {4, KeyLabelTexts::AltE, "sort alphabetically by file Extension"},
      {5, KeyLabelTexts::AltS, "sort by file Size"},
      {6, KeyLabelTexts::AltT, "sort by date/Time of file"},
      {7, KeyLabelTexts::AltO, "sort in ascending or descending Order"},
  }};
  static constexpr HelpLine kResizeLine = {9, KeyLabelTexts::AltZ, "toggle long/short box size"};
  static constexpr std::array<HelpLine, 2> kDirectoryLines = {{
      {11, KeyLabelTexts::AltC, "change to new drive/directory"},
      {12, KeyLabelTexts::AltB, "backup to parent directory"},
  }};
  const auto show = [&](const HelpLine& line) {
    const std::string_view label = Labels.Key(line.Label);
    kit_.WriteAt(hx + 4, hy + line.RowOffset, Settings.HighlightFg, Settings.FrameBg, label);
    kit_.WriteAt(hx + 7 + static_cast<int>(label.size()), hy + line.RowOffset, kHelpColour, Settings.FrameBg,
                 line.Text);
  };
  if (Settings.AllowSort) {
    for (const HelpLine& line : kSortLines) show(line);
  } else {
    kit_.WriteCenteredBetween(hx, hx + 55, hy + 3, Settings.FrameFg, Settings.FrameBg, "SORTING DISABLED");
  }
  if (Settings.AllowResize) show(kResizeLine);
  if (Settings.AllowDirChange) {
    for (const HelpLine& line : kDirectoryLines) show(line);
  }
  kit_.WriteCenteredBetween(hx, hx + 55, hy, kHelpPromptColour, Settings.FrameBg, " press any key ... ");
  // The code is dropped, so the key that closes the help has no other effect.
  kit_.ReadKeyOrMouse();
  PutScreenCopyBack(saved);
}

}  // namespace zarpo
