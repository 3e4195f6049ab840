// The list box: where it goes, its frame, header and path title, the entries and the highlight bar,
// and the moves of the visible window over the list.

#include <algorithm>
#include <string>

#include "browser/browser.h"
#include "browser/file_list.h"
#include "platform/cp437.h"

namespace zarpo {

namespace {

constexpr int kLongBoxWidth = 54;
// Both the box width and the column positions in PlaceOf are built on this step, so an entry line
// with its two blanks has to fit it.
constexpr int kShortColumnWidth = 14;
constexpr int kDefaultTop = 5;
constexpr int kDefaultListRows = 8;
constexpr char kTitleCutMark = 17;     // ◄
constexpr char kSelectMark[] = {17, static_cast<char>(217), 0};  // ◄┘
constexpr uint8_t kShadowCharacter = 219;  // █

// The characters that join the ends of the separator rule to the sides of the frame.
struct Junctions {
  uint8_t Left, Right;
};

// Takes the style as set, shadowed or not: 6 to 9 join as 1 to 4 do, and 0 and 5 fall to blanks
// because their frames are blank.
Junctions JunctionsOfStyle(int style) {
  switch (style) {
    case 1:
    case 6:
      return {195, 180};
    case 2:
    case 7:
      return {204, 185};
    case 3:
    case 8:
      return {199, 182};
    case 4:
    case 9:
      return {198, 181};
    default:
      return {' ', ' '};
  }
}

}  // namespace

// Each edge builds on the one before: the width gives Left, Left gives Right, Top gives Separator.
// LongListing must be set before the call, since it decides the width.
void Browser::ComputeGeometry() {
  const int rows = kit_.KitRows;
  const int width = state_.LongListing ? kLongBoxWidth : kShortColumnWidth * Settings.Columns + 1;
  if (Settings.BoxLeft >= 1 && Settings.BoxLeft <= 80) {
    // Pulled left until the right edge fits in column 80. Five columns make a width of 71, so a
    // BoxLeft of 20 becomes 9; a BoxLeft outside 1 to 80 centres the box at 4.
    state_.Left = Settings.BoxLeft <= 80 - width ? Settings.BoxLeft : 80 - width;
  } else {
    state_.Left = (80 - width) / 2;
  }
  state_.Right = state_.Left + width;
  state_.VisibleRows =
      Settings.ListRows >= 1 && Settings.ListRows <= rows ? Settings.ListRows : kDefaultListRows;
  state_.Top = Settings.BoxTop >= 1 && Settings.BoxTop <= rows - 2 ? Settings.BoxTop : kDefaultTop;
  if (!Settings.ShowInfoArea) {
    state_.Separator = state_.Top;
  } else {
    // The rule sits four rows below the top, leaving three rows for the header. Where that does
    // not fit, Separator equals Top, which the drawing methods read as having no info area.
    state_.Separator = state_.Top + 4 < rows - 2 ? state_.Top + 4 : state_.Top;
  }
  state_.Bottom = rows - 6;
}

// The list rows lie strictly between the separator and the bottom edge: 9 and 19 leave 9 rows.
// Last is not adjusted, so the caller must work out the window again before redrawing.
void Browser::SetBoxBottom(int bottom) {
  state_.Bottom = bottom;
  state_.VisibleRows = bottom - state_.Separator - 1;
}

void Browser::DrawListBox() {
  const BrowseState& s = state_;
  const BrowserSettings& c = Settings;
  if (s.Separator == s.Top) {
    kit_.BlankArea(s.Left, s.Top, s.Right, s.Bottom, c.FileFg, c.ListBg);
  } else {
    kit_.BlankArea(s.Left, s.Top, s.Right, s.Separator - 1, c.FrameFg, c.FrameBg);
    kit_.BlankArea(s.Left, s.Separator, s.Right, s.Bottom, c.FileFg, c.ListBg);
  }
  // Styles 5 to 9 are the frames 0 to 4 with a shadow added.
  if (c.BoxStyle >= 5 && c.BoxStyle <= 9) {
    kit_.DrawFrame(s.Left, s.Top, s.Right, s.Bottom, c.FrameFg, c.FrameBg, c.BoxStyle - 5);
    // The shadow needs a free column to the right of the box and a free row below it.
    if (s.Right < 80 && s.Bottom < kit_.KitRows) {
      const std::string side(1, static_cast<char>(kShadowCharacter));
      for (int row = s.Top + 1; row <= s.Bottom + 1; ++row) {
        platform_.WriteAt(s.Right + 1, row, WindowToolkit::ShadowAttr, side);
      }
      // This strip ends under the right edge; the corner beyond it was drawn by the loop, which
      // runs to Bottom + 1.
      platform_.WriteAt(s.Left + 1, s.Bottom + 1, WindowToolkit::ShadowAttr,
                        std::string(static_cast<size_t>(s.Right - s.Left), static_cast<char>(kShadowCharacter)));
    }
  } else {
    kit_.DrawFrame(s.Left, s.Top, s.Right, s.Bottom, c.FrameFg, c.FrameBg, c.BoxStyle);
  }
  if (s.Separator > s.Top) {
    // A blank frame with a shadow gets a blank rule, as its frame is blank.
    const int rule_style = c.BoxStyle >= 5 && c.BoxStyle <= 9 ? c.BoxStyle - 5 : c.BoxStyle;
    kit_.DrawRule(s.Left + 1, s.Right - 1, s.Separator, c.FrameFg, c.FrameBg, rule_style);
    const Junctions junctions = JunctionsOfStyle(c.BoxStyle);
    kit_.WriteAt(s.Left, s.Separator, c.FrameFg, c.FrameBg, std::string(1, static_cast<char>(junctions.Left)));
    kit_.WriteAt(s.Right, s.Separator, c.FrameFg, c.FrameBg, std::string(1, static_cast<char>(junctions.Right)));
  }
}

void Browser::DrawPathTitle() {
  std::string title = ToScreenText(state_.Dir + state_.Mask);
  const int width = state_.Right - state_.Left;
  const bool on_frame = state_.Separator == state_.Top;
  const int kept = on_frame ? width - 3 : width - 4;
  // A long path loses its beginning, so the mask stays readable. On the frame of a box of width
  // 29, a title of 40 characters keeps its last 26 behind the mark, 27 in all; in the info area it
  // keeps 25.
  if (static_cast<int>(title.size()) > width - 2) {
    title = kTitleCutMark + title.substr(title.size() - static_cast<size_t>(std::max(kept, 0)));
  }
  kit_.WriteAt(state_.Left + 2, on_frame ? state_.Top : state_.Top + 2, Settings.FrameFg, Settings.FrameBg,
               title);
}

// Chooses among three layouts: only the path on the frame, a short header for a narrow box, or the
// full one. The first two blank nothing themselves, so DrawListBox has to run first.
void Browser::DrawHeader() {
  const BrowseState& s = state_;
  const int fg = Settings.FrameFg;
  const int bg = Settings.FrameBg;
  const int highlight = Settings.HighlightFg;
  if (s.Separator == s.Top) {
    DrawPathTitle();
    return;
  }
  const std::string files = std::to_string(s.Count - s.DirCount);
  if (s.ColumnsInUse < 3 && !s.LongListing) {
    DrawPathTitle();
    kit_.WriteAt(s.Left + 2, s.Top + 1, highlight, bg, kSelectMark);
    kit_.WriteAt(s.Left + 5, s.Top + 1, fg, bg, "Select");
    kit_.WriteAt(s.Left + 2, s.Top + 3, fg, bg, "Files: ");
    kit_.WriteAt(s.Left + 9, s.Top + 3, fg, bg, files);
    return;
  }
  kit_.BlankArea(s.Left + 1, s.Top + 1, s.Right - 1, s.Separator - 1, fg, bg);
  kit_.WriteAt(s.Left + 2, s.Top + 3, fg, bg, "Matching files: ");
  kit_.WriteAt(s.Left + 18, s.Top + 3, fg, bg, files);
  const std::string total = "Total bytes: " + std::to_string(s.TotalBytes);
  // Right-aligned with one blank before the frame: the last digit lands in column Right - 2.
  kit_.WriteAt(s.Right - static_cast<int>(total.size()) - 1, s.Top + 3, fg, bg, total);
  if (Settings.AllowHelp) {
    const std::string_view help_key = Labels.HelpKey();
    kit_.WriteAt(s.Left + 2, s.Top + 1, highlight, bg, help_key);
    kit_.WriteAt(s.Left + 3 + static_cast<int>(help_key.size()), s.Top + 1, fg, bg, "Help");
  }
  const std::string_view toggle_key = Labels.ToggleKey();
  // The toggle text takes its key, a blank and six letters, size + 7 in all; Select is moved left
  // of the middle by half of that.
  const int select_column =
      s.Left - 1 + (s.Right - s.Left) / 2 - (static_cast<int>(toggle_key.size()) + 7) / 2;
  kit_.WriteAt(select_column, s.Top + 1, highlight, bg, kSelectMark);
  kit_.WriteAt(select_column + 3, s.Top + 1, fg, bg, "Select");
  if (Settings.AllowToggle) {
    const int toggle_column = s.Right - static_cast<int>(toggle_key.size()) - 8;
    kit_.WriteAt(toggle_column, s.Top + 1, highlight, bg, toggle_key);
    kit_.WriteAt(toggle_column + static_cast<int>(toggle_key.size()) + 1, s.Top + 1, fg, bg, "Toggle");
  }
  // Drawn after the blanking above, which would otherwise wipe it out.
  DrawPathTitle();
}

// Entries run across the row first, then down. With First = 1 and three columns, entry 6 has
// offset 5 and stands in the third column of the second row. An n below First would give a place
// outside the list.
Browser::EntryPlace Browser::PlaceOf(int64_t n) const {
  const int64_t offset = n - state_.First;
  return {state_.Left + 1 + static_cast<int>(offset % state_.ColumnsInUse) * kShortColumnWidth,
          state_.Separator + 1 + static_cast<int>(offset / state_.ColumnsInUse)};
}

// Positions outside the window or the list are ignored, so a caller may ask for an entry that has
// scrolled out of sight.
void Browser::DrawEntryIn(int64_t n, int foreground, int background) {
  if (n < state_.First || n > state_.Last || n < 1 || n > state_.Count) return;
  const EntryPlace place = PlaceOf(n);
  kit_.WriteAt(place.Column, place.Row, foreground, background,
               " " + EntryLine(EntryAt(n), state_.LongListing) + " ");
}

void Browser::DrawEntry(int64_t n) {
  // Checked before EntryAt, which would clamp a wrong position to another entry and cannot serve
  // an empty list.
  if (n < 1 || n > state_.Count) return;
  DrawEntryIn(n, IsDirectoryEntry(EntryAt(n)) ? Settings.DirFg : Settings.FileFg, Settings.ListBg);
}

void Browser::DrawBar(int64_t n) { DrawEntryIn(n, Settings.BarFg, Settings.BarBg); }

void Browser::RedrawPage() {
  BrowseState& s = state_;
  // Entries are written over the old ones without clearing the page. With several columns the last
  // row of the list may be part filled, and names from the previous window would remain there.
  if (s.ColumnsInUse > 1 && s.Last == s.Count) {
    kit_.BlankArea(s.Left + 1, s.Separator + s.VisibleRows, s.Right - 1, s.Separator + s.VisibleRows,
                   Settings.FileFg, Settings.ListBg);
  }
  for (int64_t i = s.First; i <= s.Last; ++i) {
    if (i != s.Current && i <= s.Count) DrawEntry(i);
  }
  DrawBar(s.Current);
}

void Browser::LastFromFirst() {
  state_.Last = std::min<int64_t>(static_cast<int64_t>(state_.VisibleRows) * state_.ColumnsInUse +
                                      state_.First - 1,
                                  state_.Count);
}

// The counterpart of LastFromFirst that keeps First at the start of a row. With 9 rows of 5 and
// Last = 48, First is 48 - 40 - 2 = 6; from 6, LastFromFirst reaches 50 and is cut to 48. It does
// not stop at 1, so the list must be longer than the window.
void Browser::FirstFromLast() {
  const int64_t columns = state_.ColumnsInUse;
  if (columns == 1) {
    state_.First = state_.Last - state_.VisibleRows + 1;
  } else {
    state_.First = state_.Last - columns * (state_.VisibleRows - 1) - ((state_.Last - 1) % columns);
  }
}

// Moves by a whole row so that the columns stay aligned. Current must hold its new value
// beforehand, because the redraw places the bar.
void Browser::ScrollDownRow() {
  state_.First += state_.ColumnsInUse;
  LastFromFirst();
  RedrawPage();
}

void Browser::ScrollUpRow() {
  state_.First -= state_.ColumnsInUse;
  LastFromFirst();
  RedrawPage();
}

void Browser::GoTop() {
  state_.First = 1;
  LastFromFirst();
  state_.Current = 1;
  RedrawPage();
}

// For a single column only: with more, First would count rows as entries. The list must be longer
// than the window, which EndKey checks.
void Browser::GoEnd() {
  state_.First = state_.Count - state_.VisibleRows + 1;
  state_.Last = state_.Count;
  state_.Current = state_.Count;
  RedrawPage();
}

}  // namespace zarpo
