// Presenting the screen: the back end writes its own sequences for the cells that changed since the
// last presenting, from the terminal's own description (terminfo). Curses keeps the terminal's modes
// and reads the keys; it draws nothing, so that only the colour that changes is sent, and nothing
// is sent twice.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace zarpo {

namespace {

constexpr int kShortestJump = 6;  // unchanged cells a cursor move is worth jumping
constexpr size_t kRepaintWorthTrying = 256;  // bytes of changes from which a whole repaint may be shorter

const char* Capability(const char* name) {
  const char* text = tigetstr(name);
  return text == nullptr || text == reinterpret_cast<char*>(-1) ? "" : text;
}

}  // namespace

void TerminalBackend::LoadOutputCapabilities() {
  output_.MoveTo = Capability("cup");
  output_.MoveRight = Capability("cuf");
  output_.CarriageReturn = Capability("cr");
  output_.MoveDown = Capability("cud1");
  output_.MoveDownBy = Capability("cud");
  output_.Clear = Capability("clear");
  output_.Reset = Capability("sgr0");
  output_.Foreground = Capability("setaf");
  output_.Background = Capability("setab");
  output_.Bold = Capability("bold");
  output_.Blink = Capability("blink");
  output_.Underline = Capability("smul");
  output_.Reverse = Capability("rev");
  output_.CursorShown = Capability("cnorm");
  output_.CursorHidden = Capability("civis");
  output_.ClearToLineEnd = Capability("el");
  output_.ScrollRegion = Capability("csr");
  output_.ScrollForward = Capability("ind");
  output_.ScrollReverse = Capability("ri");
  output_.ScrollForwardBy = Capability("indn");
  output_.ScrollReverseBy = Capability("rin");
  // Erasing in the current background colour lets a whole screen or the rest of a row of blanks be
  // sent as one erase.
  output_.ErasesInColour = tigetflag("bce") == 1;
  // Without the newline glitch, a glyph in the bottom-right cell would scroll the terminal.
  output_.SafeLastCell = tigetflag("am") != 1 || tigetflag("xenl") == 1;
  output_.AutoMargins = tigetflag("am") == 1;
}

namespace {

// How many columns the screen has: the one place the back end reads it from.
int ScreenColumnsOf(const ScreenBuffer& screen) { return screen.Columns(); }

// Whether a cell shows other true colours (or none where the other has some) than the same cell of
// another screen.
bool ColoursDiffer(const ScreenBuffer& screen, const ScreenBuffer& other, int column, int row) {
  if (!screen.HasTrueColours() && !other.HasTrueColours()) return false;
  const TrueColour* colours = screen.ColoursOfCell(column, row);
  const TrueColour* others = other.ColoursOfCell(column, row);
  if (colours == nullptr || others == nullptr) return colours != others;
  return colours->Foreground != others->Foreground || colours->Background != others->Background;
}

// Every cell a blank of one look: the screen was cleared.
bool IsCleared(const ScreenBuffer& screen) {
  const Cell& first = screen.At(1, 1);
  if (GlyphOf(first.Character) != U' ') return false;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= ScreenColumnsOf(screen); ++column) {
      const Cell& cell = screen.At(column, row);
      if (GlyphOf(cell.Character) != U' ' || cell.Attribute != first.Attribute) return false;
    }
  }
  return true;
}

// The lowest row above the bottom one whose cells differ from those shown before; 0 for none.
int LowestChangedRowAbove(const ScreenView& view, const ScreenBuffer& before) {
  if (before.Rows() != view.Rows() || ScreenColumnsOf(before) != view.Columns()) return view.Rows() - 1;
  for (int row = view.Rows() - 1; row >= 1; --row) {
    if (!std::equal(view.Row(row), view.Row(row) + ScreenColumnsOf(before), &before.At(1, row))) return row;
  }
  return 0;
}

}  // namespace

void TerminalBackend::Present(const ScreenView& view) {
  CheckBreak();
  if (!active_) return;
  TakeResume();
  WaitWhileTooSmall();
  // Rows that come back from a view of the history have not changed.
  const int lowest_changed = last_rows_back_ == 0 ? LowestChangedRowAbove(view, last_view_) : 0;
  view.CopyInto(last_view_);
  last_rows_back_ = view.RowsBack();
  if (view.RowsBack() > 0) {
    live_behind_view_ = view.Live();
  } else {
    live_behind_view_.reset();
    // The focus: the cursor while it shows, else the cell that changed last.
    const ScreenBuffer::Place changed = view.Live().LastChange();
    focus_ = view.Cursor();
    if (!focus_.Visible && changed.Column != 0) {
      focus_.Column = changed.Column;
      focus_.Row = changed.Row;
      focus_.Visible = true;
    }
    // A focus on the bottom row leaves the band where it is, unless rows above it changed out of
    // sight (a picture that scrolled up under a cursor on the bottom row): the lowest of them.
    if (focus_.Visible && focus_.Row == view.Rows() && lowest_changed > 0) focus_.Row = lowest_changed;
    cleared_ = IsCleared(last_view_);
  }
  const bool everything = !presented_ || look_changed_;
  look_changed_ = false;
  ShowFrame(everything);
}

bool TerminalBackend::LookAround(int down, int right) { return active_ && viewport_.Look(down, right); }

bool TerminalBackend::StopLookingAround() { return viewport_.StopLooking(); }

// The viewport fitted to the terminal and the screen, following the screen's focus unless the user is
// looking around or the picture is scrolled back.
void TerminalBackend::FollowFocus() {
  viewport_.Fit(LINES, COLS, last_view_.Rows(), ScreenColumnsOf(last_view_));
  if (viewport_.Looking() || last_rows_back_ > 0) return;
  if (cleared_) {
    viewport_.Home();
  } else if (focus_.Visible) {
    // While a picture of cells builds, the columns stay at the left; the user looks around at the waits.
    viewport_.Follow(columns_stay_left_ ? 1 : focus_.Column, focus_.Row);
  }
}

void TerminalBackend::ComposeFrame(const ScreenBuffer& view) {
  frame_columns_ = viewport_.Width();
  const int frame_lines = viewport_.Lines();
  if (frame_.Rows() != frame_lines) frame_.SetRows(frame_lines);
  if (frame_.Columns() != frame_columns_) frame_.SetColumns(frame_columns_);
  const int first_column = viewport_.FirstColumn();
  if (view.HasTrueColours()) {
    frame_.MakeColourPlane();
  } else {
    frame_.DropColourPlane();
  }
  for (int line = 1; line <= frame_lines; ++line) {
    const int row = viewport_.ScreenRowOn(line);
    const Cell* from = &view.At(first_column, row);
    std::copy_n(from, frame_columns_, &frame_.At(1, line));
    if (const TrueColour* colours = view.ColourRow(row); colours != nullptr) {
      std::copy_n(colours + first_column - 1, frame_columns_, frame_.ColourRow(line));
    }
  }
  CursorState cursor = view.Cursor();
  int column = 0;
  int line = 0;
  const bool placed = viewport_.Place(cursor.Column, cursor.Row, column, line);
  cursor.Visible = cursor.Visible && placed;
  cursor.Column = placed ? column : 1;
  cursor.Row = placed ? line : 1;
  frame_.Cursor() = cursor;
}

// The last presented view as the viewport shows it now: the cells that differ from what the terminal
// shows (all of them when everything), or the whole frame where that is shorter.
void TerminalBackend::ShowFrame(bool everything) {
  FollowFocus();
  ComposeFrame(last_view_);
  everything = everything || frame_.Rows() != shown_.Rows() || frame_columns_ != shown_columns_;
  const bool band_moved = viewport_.BandTop() != shown_top_ || viewport_.FirstColumn() != shown_left_;
  if (everything) {
    DrawCells(frame_, true);
  } else {
    DrawChangesOrAll(frame_, band_moved);
  }
  shown_.CopyContentsFrom(frame_);
  shown_columns_ = frame_columns_;
  shown_top_ = viewport_.BandTop();
  shown_left_ = viewport_.FirstColumn();
  row_unknown_.fill(false);
  presented_ = true;
  PlaceCursor(frame_.Cursor());
  ShowCue();
  Flush();
}

void TerminalBackend::RedrawAll() {
  if (!active_ || !presented_) return;
  // Curses first settles its own idea of the (resized or resumed) terminal, then every cell is drawn.
  wnoutrefresh(stdscr);
  doupdate();
  // A scroll region set while the run still took the terminal for its old size (the resize is only
  // known once curses reads it) would hold the cursor and the scrolling in part of it: the whole
  // terminal is the region again.
  if (output_.ScrollRegion[0] != '\0') Emit(tiparm(output_.ScrollRegion, 0, LINES - 1));
  style_known_ = false;
  cursor_visibility_ = -1;
  if (!TooSmall()) ShowFrame(true);
}

void TerminalBackend::TakeResume() {
  if (!TakeResumedSignal()) return;
  StartPointerTracking();  // curses has set its own mouse mode again; the suspended shell had none
  cue_.clear();            // the shell may have set a title of its own meanwhile
  RedrawAll();
}

bool TerminalBackend::TooSmall() const { return LINES < kLeastTerminalLines || COLS < kLeastTerminalColumns; }

// A terminal made too small shows nothing new until it is large enough again: the run waits here,
// and the keys typed meanwhile are kept for the next poll.
void TerminalBackend::WaitWhileTooSmall() {
  while (active_ && TooSmall()) {
    WaitForTerminalInput(-1);
    TakeResume();
    ReadAvailableInput(early_keys_);  // a resize that makes it large enough draws it whole
  }
}

// The cue that a part of the screen is hidden: the terminal's title names the rows and columns shown
// (its own title is saved first and put back once the whole screen shows, or at the end).
void TerminalBackend::ShowCue() {
  std::string cue;
  if (viewport_.RowsHidden() || viewport_.ColumnsHidden()) {
    const int rows = viewport_.ScreenRows();
    const int top = viewport_.BandTop();
    const int band_bottom = top + viewport_.BandRows() - 1;
    cue = program_invocation_short_name;
    cue += ": ";
    if (viewport_.RowsHidden()) {
      cue += "rows " + std::to_string(top) + "-";
      cue += band_bottom + 1 == rows ? "" : std::to_string(band_bottom) + " and ";
      cue += std::to_string(rows) + " of " + std::to_string(rows);
    }
    if (viewport_.ColumnsHidden()) {
      if (viewport_.RowsHidden()) cue += ", ";
      const int left = viewport_.FirstColumn();
      cue += "columns " + std::to_string(left) + "-" + std::to_string(left + viewport_.Width() - 1) + " of " +
             std::to_string(viewport_.ScreenColumns());
    }
    cue += " (the wheel looks around)";
  }
  if (cue == cue_) return;
  cue_ = cue;
  if (cue.empty()) {
    PutTitleBack();
  } else {
    SetTitle(cue);
  }
}

// Writes the cells of the frame that differ from what the terminal shows (all of them when
// everything), in runs along each row. Blanks that an erase can give are erased instead of written.
void TerminalBackend::DrawCells(const ScreenBuffer& screen, bool everything) {
  const int shown_rows = std::min(screen.Rows(), LINES);
  const int shown_columns = std::min(frame_columns_, COLS);
  std::optional<TerminalStyle> cleared;  // the look of the blanks that the screen was cleared to
  int at_row = 0;  // where the cursor is, when that is known
  int at_column = 0;
  if (everything) {
    cleared = ClearInCommonBlank(screen);
    at_row = 1;  // a clear leaves the cursor at the top left
    at_column = 1;
  }
  const auto changed = [&](int column, int row) {
    if (!output_.SafeLastCell && row == LINES && column == COLS) return false;
    const Cell& cell = screen.At(column, row);
    if (cleared) {
      return !(GlyphOf(cell.Character) == U' ' && ErasedLook(cell.Attribute) == *cleared) ||
             screen.ColoursOfCell(column, row) != nullptr;
    }
    // Cleared without a colour (no erase in colour): every cell is written.
    if (everything) return true;
    return row_unknown_[static_cast<size_t>(row - 1)] || cell != shown_.At(column, row) ||
           ColoursDiffer(screen, shown_, column, row);
  };
  int wrapped_to_row = 0;  // where the next glyph goes without a move, after one in the last column
  for (int row = 1; row <= shown_rows; ++row) {
    int column = 1;
    bool erased = false;
    while (column <= shown_columns) {
      if (!changed(column, row)) {
        ++column;
        continue;
      }
      if (row != wrapped_to_row || column != 1) MoveCursor(row, column, at_row, at_column);
      wrapped_to_row = 0;
      int previous_attribute = -1;
      // A short stretch of unchanged cells is written over rather than jumped: a cursor move costs more.
      const auto worth_writing = [&](int at) {
        for (int ahead = at; ahead <= shown_columns && ahead < at + kShortestJump; ++ahead) {
          if (changed(ahead, row)) return true;
        }
        return false;
      };
      for (; column <= shown_columns && worth_writing(column); ++column) {
        const Cell& cell = screen.At(column, row);
        if (ErasesRestOfRow(screen, column, row)) {
          ChangeStyle(ErasedLook(cell.Attribute));
          Emit(output_.ClearToLineEnd);
          at_row = row;  // an erase leaves the cursor where it is
          at_column = column;
          erased = true;
          break;
        }
        const char32_t glyph = GlyphOf(cell.Character);
        if (const TrueColour* colours = screen.ColoursOfCell(column, row); colours != nullptr) {
          previous_attribute = -1;
          ChangeStyle(StyleOfTrueColour(*colours, look_));
          AppendUtf8(pending_, glyph);
          continue;
        }
        const uint8_t attribute = LookAsBefore(cell.Attribute, glyph, previous_attribute);
        previous_attribute = attribute;
        ChangeStyle(StyleOfAttribute(attribute, look_));
        AppendUtf8(pending_, glyph);
      }
      if (erased) break;
      if (column <= COLS) {
        at_row = row;
        at_column = column;
      } else {
        // After a glyph in the terminal's last column, terminals disagree on where the cursor is; but
        // with automatic margins the next glyph is written at the next row's start.
        at_row = 0;
        if (output_.AutoMargins && row < LINES) wrapped_to_row = row + 1;
      }
    }
  }
}

// Moves the cursor to the cell by the shortest of the terminal's moves: to the place itself, along
// the row, or down to a later row's start and along it (never down from the bottom row, which would
// scroll: the rows below are always on the screen).
void TerminalBackend::MoveCursor(int row, int column, int from_row, int from_column) {
  const std::string absolute = tiparm(output_.MoveTo, row - 1, column - 1);
  std::string relative;
  const auto along = [&](int count) {
    if (count == 0) return true;
    if (output_.MoveRight[0] == '\0') return false;
    relative += tiparm(output_.MoveRight, count);
    return true;
  };
  bool possible = false;
  if (from_row == row && column > from_column) {
    possible = along(column - from_column);
  } else if (from_row != 0 && row > from_row && row <= LINES && output_.CarriageReturn[0] != '\0' &&
             output_.MoveDown[0] != '\0') {
    relative = output_.CarriageReturn;
    const int rows = row - from_row;
    if (rows > 2 && output_.MoveDownBy[0] != '\0') {
      relative += tiparm(output_.MoveDownBy, rows);
    } else {
      for (int step = 0; step < rows; ++step) relative += output_.MoveDown;
    }
    possible = along(column - 1);
  }
  Emit(possible && relative.size() < absolute.size() ? relative.c_str() : absolute.c_str());
}

// The cells that changed, or, where that takes fewer bytes, the whole screen after a clear, or the
// rows that moved scrolled by the terminal itself and the changes after that. A screen put back over
// another (a list over the picture that hid it) differs nearly everywhere, and a clear spares writing
// the blanks: only tried on a terminal that erases in colour, where the clear gives the screen's own
// blanks. A picture scrolled back by a few rows differs nearly everywhere too, but most of its rows
// are on the terminal already, a few rows away. Both are tried only when the changes took enough
// bytes for them to be worth the time, or the band of rows shown on a small terminal moved.
void TerminalBackend::DrawChangesOrAll(const ScreenBuffer& screen, bool band_moved) {
  const size_t start = pending_.size();
  const TerminalStyle style_before = style_;
  const bool style_known_before = style_known_;
  DrawCells(screen, false);
  if (pending_.size() - start < kRepaintWorthTrying && !band_moved) return;
  std::string shortest = pending_.substr(start);
  TerminalStyle shortest_style = style_;
  bool shortest_style_known = style_known_;
  const auto try_drawing = [&](const auto& draw) {
    pending_.resize(start);
    style_ = style_before;
    style_known_ = style_known_before;
    if (!draw() || pending_.size() - start >= shortest.size()) return;
    shortest = pending_.substr(start);
    shortest_style = style_;
    shortest_style_known = style_known_;
  };
  if (output_.ErasesInColour) {
    try_drawing([&] {
      DrawCells(screen, true);
      return true;
    });
  }
  try_drawing([&] { return DrawScrolled(screen); });  // last: it moves the rows of shown_
  pending_.resize(start);
  pending_ += shortest;
  style_ = shortest_style;
  style_known_ = shortest_style_known;
}

// The frame drawn over the shown one after its rows above the bottom line (the band, on a small
// terminal) were scrolled by the number of rows that the most of them moved (where the terminal can
// scroll a part of its rows). False when no row moved.
bool TerminalBackend::DrawScrolled(const ScreenBuffer& screen) {
  const int bottom = screen.Rows() - 1;
  if (output_.ScrollRegion[0] == '\0' || screen.Rows() != shown_.Rows() || screen.Rows() > LINES || bottom < 3) {
    return false;
  }
  const int shift = RegionShift(screen, bottom);
  const bool can_scroll = shift > 0 ? output_.ScrollReverse[0] != '\0' || output_.ScrollReverseBy[0] != '\0'
                                    : output_.ScrollForward[0] != '\0' || output_.ScrollForwardBy[0] != '\0';
  if (shift == 0 || !can_scroll) return false;
  ScrollRows(bottom, shift);
  DrawCells(screen, false);
  return true;
}

namespace {

uint64_t RowHash(const Cell* cells, int width) {
  uint64_t hash = 14695981039346656037ull;
  for (int column = 0; column < width; ++column) {
    hash = (hash ^ cells[column].Character) * 1099511628211ull;
    hash = (hash ^ cells[column].Attribute) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

// How many rows down (up: negative) the most rows 1 to bottom that changed have moved; 0 when none.
int TerminalBackend::RegionShift(const ScreenBuffer& screen, int bottom) const {
  std::array<uint64_t, kMaxScreenRows> now{}, before{};
  for (int row = 1; row <= bottom; ++row) {
    now[static_cast<size_t>(row - 1)] = RowHash(&screen.At(1, row), frame_columns_);
    before[static_cast<size_t>(row - 1)] = RowHash(&shown_.At(1, row), frame_columns_);
  }
  int best_shift = 0;
  int best_rows = 0;
  for (int shift = 1 - bottom; shift < bottom; ++shift) {
    if (shift == 0) continue;
    int moved_rows = 0;
    for (int row = std::max(1, 1 + shift); row <= std::min(bottom, bottom + shift); ++row) {
      const uint64_t cells = now[static_cast<size_t>(row - 1)];
      if (cells == before[static_cast<size_t>(row - 1 - shift)] && cells != before[static_cast<size_t>(row - 1)]) {
        ++moved_rows;
      }
    }
    if (moved_rows > best_rows) {
      best_rows = moved_rows;
      best_shift = shift;
    }
  }
  return best_shift;
}

// Asks the terminal to move rows 1 to bottom by shift rows (down when positive), and keeps shown_ as
// the terminal shows it then: the rows moved in are not known (blanks in some colour).
void TerminalBackend::ScrollRows(int bottom, int shift) {
  const int count = std::abs(shift);
  Emit(tiparm(output_.ScrollRegion, 0, bottom - 1));
  const bool down = shift > 0;
  Emit(tiparm(output_.MoveTo, down ? 0 : bottom - 1, 0));
  const char* by_count = down ? output_.ScrollReverseBy : output_.ScrollForwardBy;
  const char* by_one = down ? output_.ScrollReverse : output_.ScrollForward;
  if (by_count[0] != '\0' && (count > 1 || by_one[0] == '\0')) {
    Emit(tiparm(by_count, count));
  } else {
    for (int step = 0; step < count; ++step) Emit(by_one);
  }
  Emit(tiparm(output_.ScrollRegion, 0, LINES - 1));
  const auto move_row = [&](int from, int to) { std::copy_n(&shown_.At(1, from), shown_columns_, &shown_.At(1, to)); };
  if (down) {
    for (int row = bottom; row > count; --row) move_row(row - count, row);
    for (int row = 1; row <= count; ++row) row_unknown_[static_cast<size_t>(row - 1)] = true;
  } else {
    for (int row = 1; row <= bottom - count; ++row) move_row(row + count, row);
    for (int row = bottom - count + 1; row <= bottom; ++row) row_unknown_[static_cast<size_t>(row - 1)] = true;
  }
}

// How a blank of this attribute looks: only its background (and a monochrome display's reverse and
// underline) shows.
TerminalStyle TerminalBackend::ErasedLook(uint8_t attribute) const {
  TerminalStyle look = StyleOfAttribute(attribute, look_);
  look.Foreground = look_.Mode != ColourMode::Monochrome ? TerminalColour(7, look_.Mode) : -1;
  look.Bold = false;
  look.Blink = false;
  return look;
}

// Clears the terminal in the background that most blanks of the screen have (when the terminal
// erases in colour; else in its own colours) and returns the look that the cleared cells have.
std::optional<TerminalStyle> TerminalBackend::ClearInCommonBlank(const ScreenBuffer& screen) {
  std::array<int, 256> blanks{};
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= frame_columns_; ++column) {
      const Cell& cell = screen.At(column, row);
      if (GlyphOf(cell.Character) == U' ') ++blanks[cell.Attribute & BackgroundBits()];
    }
  }
  const uint8_t common = static_cast<uint8_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  const TerminalStyle look = ErasedLook(static_cast<uint8_t>(common | 7));
  const bool plain = !look.Reverse && !look.Underline && look_.Mode == ColourMode::Monochrome;
  if (!output_.ErasesInColour && !plain) {
    Emit(output_.Reset);
    Emit(output_.Clear);
    style_known_ = false;
    return std::nullopt;  // every cell is written
  }
  ChangeStyle(look);
  Emit(output_.Clear);
  return look;
}

// Whether the cells from this one to the row's end are blanks of one look that an erase gives.
bool TerminalBackend::ErasesRestOfRow(const ScreenBuffer& screen, int column, int row) const {
  if (!output_.ErasesInColour || output_.ClearToLineEnd[0] == '\0' || COLS > frame_columns_) return false;
  if (screen.ColourRow(row) != nullptr) return false;  // an erase gives no true colours
  const Cell& first = screen.At(column, row);
  if (GlyphOf(first.Character) != U' ' || frame_columns_ - column < 4) return false;
  const TerminalStyle look = ErasedLook(first.Attribute);
  for (int rest = column + 1; rest <= frame_columns_; ++rest) {
    const Cell& cell = screen.At(rest, row);
    if (GlyphOf(cell.Character) != U' ' || !(ErasedLook(cell.Attribute) == look)) return false;
  }
  return row != LINES || output_.SafeLastCell;
}

// Sends only what differs from the style the terminal has; a style that must lose a mode (bold,
// blink, underline, reverse) starts again from the terminal's reset.
void TerminalBackend::ChangeStyle(const TerminalStyle& style) {
  if (style_known_ && style == style_) return;
  const bool loses_a_mode = !style_known_ || (style_.Bold && !style.Bold) || (style_.Blink && !style.Blink) ||
                            (style_.Underline && !style.Underline) || (style_.Reverse && !style.Reverse);
  TerminalStyle from = style_;
  if (loses_a_mode) {
    Emit(output_.Reset);
    from = TerminalStyle{};
    from.Foreground = from.Background = -2;  // the terminal's default colours: set them anew
  }
  if (style.Bold && !from.Bold) Emit(output_.Bold);
  if (style.Blink && !from.Blink) Emit(output_.Blink);
  if (style.Underline && !from.Underline) Emit(output_.Underline);
  if (style.Reverse && !from.Reverse) Emit(output_.Reverse);
  const bool foreground_changes = style.Foreground >= 0 && style.Foreground != from.Foreground;
  const bool background_changes = style.Background >= 0 && style.Background != from.Background;
  EmitColours(foreground_changes ? style.Foreground : -1, background_changes ? style.Background : -1);
  style_ = style;
  style_known_ = true;
}

// The cursor is placed by a style of its own: the screen's colours are not disturbed by it.
void TerminalBackend::PlaceCursor(const CursorState& cursor) {
  const bool inside = cursor.Row >= 1 && cursor.Row <= std::min(shown_.Rows(), LINES) &&
                      cursor.Column >= 1 && cursor.Column <= std::min(shown_columns_, COLS);
  const int visibility = cursor.Visible && inside ? 1 : 0;
  if (visibility != cursor_visibility_) {
    Emit(visibility != 0 ? output_.CursorShown : output_.CursorHidden);
    cursor_visibility_ = visibility;
  }
  // A hidden cursor may stay wherever the drawing left it.
  if (visibility != 0) Emit(tiparm(output_.MoveTo, cursor.Row - 1, cursor.Column - 1));
}

// The 16 ANSI colours as the terminal's description sets them; the VGA palette's colours in the
// xterm forms (which the descriptions of 256-colour terminals give too, and no description gives for
// exact RGB values), both in one sequence when both change. A colour of -1 is left as it is.
void TerminalBackend::EmitColours(int foreground, int background) {
  std::string xterm_parameters;
  const auto emit = [&](int colour, bool is_foreground) {
    if (colour < 0) return;
    if (colour < 16) {
      Emit(tiparm(is_foreground ? output_.Foreground : output_.Background, colour));
      return;
    }
    if (!xterm_parameters.empty()) xterm_parameters += ';';
    xterm_parameters += ColourParameters(colour, is_foreground);
  };
  emit(foreground, true);
  emit(background, false);
  if (xterm_parameters.empty()) return;
  pending_ += "\x1b[";
  pending_ += xterm_parameters;
  pending_ += 'm';
}

namespace {

constexpr const char* kSaveTitle = "\x1b[22;2t";  // onto the terminal's stack of titles
constexpr const char* kRestoreTitle = "\x1b[23;2t";

}  // namespace

void TerminalBackend::SetTitle(const std::string& title) {
  if (!title_saved_) {
    Emit(kSaveTitle);
    title_saved_ = true;
  }
  pending_ += "\x1b]2;";
  for (const char character : title) pending_ += character >= 0x20 && character < 0x7F ? character : '?';
  pending_ += '\a';
}

void TerminalBackend::PutTitleBack() {
  if (!title_saved_) return;
  Emit(kRestoreTitle);
  title_saved_ = false;
}

void TerminalBackend::Emit(const char* sequence) {
  if (sequence != nullptr) pending_ += sequence;
}

void TerminalBackend::Flush() {
  size_t written = 0;
  while (written < pending_.size()) {
    const ssize_t result = ::write(STDOUT_FILENO, pending_.data() + written, pending_.size() - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) break;  // the terminal is gone: the next wait for it ends the run
    written += static_cast<size_t>(result);
  }
  pending_.clear();
}

// On a colour display a blank shows only its background and a full block only its foreground, so
// either may be drawn with the other colour (and, for a blank, the blink) of the cell before it:
// fewer colour changes for the terminal, the same picture.
uint8_t TerminalBackend::LookAsBefore(uint8_t attribute, char32_t glyph, int previous_attribute) const {
  if (previous_attribute < 0 || look_.Mode == ColourMode::Monochrome) return attribute;
  const int background = BackgroundBits();
  const int rest = ~background & 0xFF;
  if (glyph == U' ') return static_cast<uint8_t>((previous_attribute & rest) | (attribute & background));
  if (glyph == U'\u2588') return static_cast<uint8_t>((attribute & rest) | (previous_attribute & background));
  return attribute;
}

}  // namespace zarpo
