/*
 * Puts console and toolkit output into one screen of cells and shows it through the back end when
 * something has changed. Console writes move through the text window, where a scroll can hand the
 * leaving row to the history; toolkit writes take absolute positions. Both kinds of key read take
 * from one queue, and the second half of an extended key in pending_scan_ is served before it.
 * Pauses and tones share a chain of deadlines, so that lateness does not add up. PresentNow
 * compares generation, scroll-back and looks with those last shown, and a change that moves none
 * of them stays unseen.
 */
#include "platform/platform.h"

#include "platform/frames.h"
#include "platform/message_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zarpo {

namespace {

constexpr int64_t kFrameIntervalUs = 16'000;  // the screen reaches the display at most this often
constexpr int64_t kResyncUs = 100'000;        // a wait this late starts a new chain of deadlines
// A tone change belongs to the chain of deadlines as long as the chain holds, so that a late wake-up
// shifts a tone without shortening it.
constexpr int64_t kStampSlackUs = kResyncUs;
constexpr unsigned kLowestToneHz = 19;

}  // namespace

Platform::Platform(Backend& backend, Speaker& speaker) : backend_(backend), speaker_(speaker) {
  window_bottom_ = screen_.Rows();
  // The chain of deadlines begins here, so a first pause that follows within kResyncUs counts from
  // construction and not from its own call.
  pause_deadline_us_ = backend_.NowUs();
}

// --- Console -----------------------------------------------------------------------------------

void Platform::SetTextWindow(int left, int top, int right, int bottom) {
  // Bad corners leave the old window and cursor as they were; nothing is clipped to fit.
  if (left < 1 || top < 1 || right > screen_.Columns() || bottom > screen_.Rows() || left > right ||
      top > bottom) {
    return;
  }
  window_left_ = left;
  window_top_ = top;
  window_right_ = right;
  window_bottom_ = bottom;
  // Must come after the new corners are stored, since MoveCursor works out the absolute position
  // from them.
  MoveCursor(1, 1);
}

void Platform::MoveCursor(int column, int row) {
  if (column < 1 || row < 1 || column > window_right_ - window_left_ + 1 ||
      row > window_bottom_ - window_top_ + 1) {
    return;
  }
  // The stored cursor is absolute: in a window whose left edge is 10, column 3 becomes 10 + 3 - 1
  // = 12.
  screen_.Cursor().Column = window_left_ + column - 1;
  screen_.Cursor().Row = window_top_ + row - 1;
  screen_.Touch();
}

void Platform::ConsoleWrite(uint8_t byte) {
  CursorState& cursor = screen_.Cursor();
  switch (byte) {
    case 7:
      backend_.Bell();
      // The bell leaves cells and cursor alone, so it returns without the Touch that the other
      // bytes reach.
      return;
    case 8:
      // Moves without erasing, and stops at the window's left edge instead of going back to the
      // row above.
      if (cursor.Column > window_left_) --cursor.Column;
      break;
    case 10:
      AdvanceLine();
      break;
    case 13:
      cursor.Column = window_left_;
      break;
    default:
      screen_.Put(cursor.Column, cursor.Row, byte, text_attribute_);
      // The wrap happens at once, not at the next glyph: a glyph in the window's bottom right
      // corner already scrolls it.
      if (++cursor.Column > window_right_) {
        cursor.Column = window_left_;
        AdvanceLine();
      }
      break;
  }
  screen_.Touch();
}

void Platform::ConsoleWrite(std::string_view bytes) {
  for (const char byte : bytes) ConsoleWrite(static_cast<uint8_t>(byte));
}

void Platform::ConsoleWriteLine(std::string_view bytes) {
  ConsoleWrite(bytes);
  // Text that exactly fills the row has wrapped by now, so this pair then moves down once more and
  // leaves an empty row.
  ConsoleWrite(13);
  ConsoleWrite(10);
}

// Works out where the rows would end up and builds the final screen in one pass, instead of
// scrolling once for each row. Both paths must leave the same cells, cursor and history, so a
// change to the cell-by-cell rules has to be made in the fast path too.
void Platform::ConsoleWriteRows(const Cell* cells, const TrueColour* colours, int width, size_t count) {
  CursorState& cursor = screen_.Cursor();
  const int columns = screen_.Columns();
  const auto cell_at = [width](size_t row, int cell) { return row * static_cast<size_t>(width) + static_cast<size_t>(cell); };
  const bool whole_screen = window_left_ == 1 && window_top_ == 1 && window_right_ == columns &&
                            window_bottom_ == screen_.Rows();
  // The fast path moves whole screen rows, so it needs a window that covers the screen. Full-width
  // rows must also start in column 1, and other cases go cell by cell.
  if (!whole_screen || width < 1 || width > columns || (width == columns && cursor.Column != 1)) {
    for (size_t row = 0; row < count; ++row) {
      if (cursor.Column != window_left_) {
        ConsoleWrite(13);
        ConsoleWrite(10);
      }
      for (int cell = 0; cell < width; ++cell) {
        ConsoleWriteCell(cells[cell_at(row, cell)], colours != nullptr ? &colours[cell_at(row, cell)] : nullptr);
      }
    }
    return;
  }
  // The screen's rows and the fresh rows that scrolling would open below them, as one tall column of
  // rows: the new rows go from `first` on, the screen keeps the last `rows` of the column and the
  // history takes the ones above them, in order.
  if (colours != nullptr) screen_.MakeColourPlane();
  const bool coloured = screen_.HasTrueColours();
  const size_t rows = static_cast<size_t>(screen_.Rows());
  const size_t wide = static_cast<size_t>(columns);
  const size_t first = static_cast<size_t>(cursor.Row) + (cursor.Column == 1 ? 0 : 1);  // 1-based
  const bool wraps = width == columns;
  // After a full-width row the cursor has wrapped to the row below; after a narrower one it stays
  // on the last row written.
  const size_t cursor_row = first + count - (wraps ? 0 : 1);
  const size_t tall = std::max(rows, cursor_row);
  // With 25 rows, the cursor at column 1 of row 20 and 10 full-width rows: first is 20, cursor_row
  // and tall are 30, and 5 rows scroll off. The cursor ends on row 30 - 5 = 25, and the last new
  // row is on 24.
  const size_t scrolled = tall - rows;
  // The result is gathered apart from the screen, because the loop still reads old screen rows
  // while it places the ones that stay.
  std::vector<Cell> kept(rows * wide);
  std::vector<TrueColour> kept_colours(coloured ? rows * wide : 0);
  std::vector<Cell> row_cells(wide);
  std::vector<TrueColour> row_colours(coloured ? wide : 0);
  for (size_t at = 1; at <= tall; ++at) {
    if (at <= rows) {
      std::copy_n(&screen_.At(1, static_cast<int>(at)), wide, row_cells.begin());
      if (coloured) std::copy_n(screen_.ColourRow(static_cast<int>(at)), wide, row_colours.begin());
    } else {
      std::fill(row_cells.begin(), row_cells.end(), Cell{' ', text_attribute_});
      std::fill(row_colours.begin(), row_colours.end(), TrueColour{});
    }
    // The new cells are laid over what the row already held, so whatever stands to the right of a
    // narrow row survives.
    if (at >= first && at < first + count) {
      const size_t from = cell_at(at - first, 0);
      std::copy_n(cells + from, width, row_cells.begin());
      if (colours != nullptr) {
        std::copy_n(colours + from, width, row_colours.begin());
      } else if (coloured) {
        // Cells that come without true colours must still clear those of the cells they replace.
        std::fill_n(row_colours.begin(), width, TrueColour{});
      }
    }
    // Rows come up in ascending order, so the history receives them oldest first, including new
    // rows that never reach the screen.
    if (at <= scrolled) {
      history_.Append(row_cells.data(), coloured ? row_colours.data() : nullptr);
      continue;
    }
    const auto into = static_cast<std::ptrdiff_t>((at - scrolled - 1) * wide);
    std::copy(row_cells.begin(), row_cells.end(), kept.begin() + into);
    if (coloured) std::copy(row_colours.begin(), row_colours.end(), kept_colours.begin() + into);
  }
  std::copy(kept.begin(), kept.end(), &screen_.At(1, 1));
  if (coloured) std::copy(kept_colours.begin(), kept_colours.end(), screen_.ColourRow(1));
  cursor.Row = static_cast<int>(cursor_row - scrolled);
  cursor.Column = wraps ? 1 : width + 1;
  if (count > 0) screen_.SetLastChange({width, static_cast<int>(first + count - 1 - scrolled)});
  screen_.Touch();
}

void Platform::AdvanceLine() {
  CursorState& cursor = screen_.Cursor();
  if (cursor.Row < window_bottom_) {
    ++cursor.Row;
  } else {
    ScrollWindowUp();
  }
}

void Platform::ScrollWindowUp() {
  const int columns = screen_.Columns();
  const bool whole_rows = window_left_ == 1 && window_right_ == columns;
  // The history must get the top row before the move below overwrites it.
  if (window_top_ == 1 && whole_rows) history_.Append(&screen_.At(1, 1), screen_.ColourRow(1));
  if (whole_rows) {
    // Whole rows are contiguous: one move of every row but the top one.
    const size_t moved = static_cast<size_t>(columns) * static_cast<size_t>(window_bottom_ - window_top_);
    Cell* top = &screen_.At(1, window_top_);
    // Source and target overlap by all but one row, which memcpy would not allow.
    std::memmove(top, top + columns, sizeof(Cell) * moved);
    if (TrueColour* colours = screen_.ColourRow(window_top_); colours != nullptr) {
      std::copy_n(colours + columns, moved, colours);
    }
  } else {
    ScrollPartialWindowUp();
  }
  // The opened row takes the current attribute, not that of the row above it, so a background set
  // before the scroll shows in it.
  std::fill_n(&screen_.At(window_left_, window_bottom_), window_right_ - window_left_ + 1, Cell{' ', text_attribute_});
}

void Platform::ScrollPartialWindowUp() {
  // Goes from the top down, so that each row is read before it is itself overwritten.
  for (int row = window_top_; row < window_bottom_; ++row) {
    for (int column = window_left_; column <= window_right_; ++column) {
      screen_.At(column, row) = screen_.At(column, row + 1);
    }
    TrueColour* colours = screen_.ColourRow(row);
    if (colours == nullptr) continue;
    const TrueColour* below = screen_.ColourRow(row + 1);
    // ColourRow points at column 1, so column c lies at offset c - 1; the end pointer is exclusive
    // and therefore needs no subtraction.
    std::copy(below + window_left_ - 1, below + window_right_, colours + window_left_ - 1);
  }
}

void Platform::ClearWindow() {
  FillArea(window_left_, window_top_, window_right_, window_bottom_, text_attribute_, ' ');
  MoveCursor(1, 1);
}

void Platform::ClearToLineEnd() {
  const CursorState& cursor = screen_.Cursor();
  // Stops at the window's edge, not the screen's, and leaves the cursor where it is.
  for (int column = cursor.Column; column <= window_right_; ++column) {
    screen_.Put(column, cursor.Row, ' ', text_attribute_);
  }
  screen_.Touch();
}

// Whether every one of the cells is this one (without a branch a cell, so that it goes many at once).
static bool IsFilledWith(const Cell* cells, int count, Cell fill) {
  unsigned differs = 0;
  for (int i = 0; i < count; ++i) {
    // XOR leaves a bit set wherever two values differ and OR collects those bits, so the sum stays
    // 0 only if every cell matches.
    differs |= static_cast<unsigned>(cells[i].Character ^ fill.Character) | static_cast<unsigned>(cells[i].Attribute ^ fill.Attribute);
  }
  return differs == 0;
}

// --- Screen toolkit ----------------------------------------------------------------------------

void Platform::WriteAt(int column, int row, uint8_t attribute, std::string_view text) {
  // Straight into the screen, as into video memory: a text that runs past the last column goes on in
  // the next row; nothing is written past the last cell.
  const int columns = screen_.Columns();
  // A start outside the columns or above the screen drops the whole text; it is not clipped to its
  // visible part.
  if (row < 1 || column < 1 || column > columns) return;
  for (const char character : text) {
    if (row > screen_.Rows()) break;
    screen_.Put(column, row, static_cast<uint8_t>(character), attribute);
    if (++column > columns) {
      column = 1;
      ++row;
    }
  }
  screen_.Touch();
}

// Each tilde switches between the two attributes and takes up no column. "~F~ile" gives an empty
// normal part, "F" highlighted and then "ile" normal, four cells in all.
void Platform::WriteHighlighted(int column, int row, uint8_t highlight, uint8_t normal,
                                std::string_view text) {
  bool highlighted = false;
  size_t start = 0;
  // The equal case matters when a tilde ends the text: start is then the text's size, the last
  // part is empty and the loop leaves by its break.
  while (start <= text.size()) {
    const size_t mark = text.find('~', start);
    const std::string_view part =
        text.substr(start, mark == std::string_view::npos ? std::string_view::npos : mark - start);
    WriteAt(column, row, highlighted ? highlight : normal, part);
    column += static_cast<int>(part.size());
    if (mark == std::string_view::npos) break;
    highlighted = !highlighted;
    start = mark + 1;
  }
}

void Platform::WriteCentered(int row, uint8_t attribute, std::string_view text) {
  const int length = static_cast<int>(text.size());
  // On 80 columns a text of 10 starts at 70 / 2 + 1 = 36. An odd remainder goes to the right: a
  // text of 11 has 34 columns before it and 35 after. Longer texts than the usual width start at
  // column 1.
  const int column = length > kScreenColumns ? 1 : (kScreenColumns - length) / 2 + 1;  // the usual screen's middle
  WriteAt(column, row, attribute, text);
}

void Platform::FillArea(int left, int top, int right, int bottom, uint8_t attribute,
                        uint8_t character) {
  if (left < 1) left = 1;
  if (top < 1) top = 1;
  if (right > screen_.Columns()) right = screen_.Columns();
  if (bottom > screen_.Rows()) bottom = screen_.Rows();
  // Clipping can leave this at zero or below for an area beside the screen; the loop condition
  // then keeps any row from being touched.
  const int width = right - left + 1;
  const Cell fill{character, attribute};
  for (int row = top; row <= bottom && width > 0; ++row) {
    // Row by row in one store, as Put would leave it: the cell changed last is the last that differed.
    Cell* cells = &screen_.At(left, row);
    if (IsFilledWith(cells, width, fill)) continue;
    // The search backwards needs no bound, as IsFilledWith has just found a cell that differs.
    // With left 10 and differences at offsets 0 and 2, last becomes 2 and the change is recorded
    // at column 12.
    int last = width - 1;
    while (cells[last] == fill) --last;
    std::fill_n(cells, width, fill);
    screen_.SetLastChange({left + last, row});
  }
  screen_.Touch();
}

void Platform::DrawBox(int left, int top, int right, int bottom, uint8_t attribute, int style) {
  FrameCharacters frame{};
  if (!FrameOfStyle(style, frame)) FrameOfStyle(1, frame);  // an unknown style draws single lines
  DrawFrameOn(screen_, left, top, right, bottom, attribute, frame);
}

void Platform::RestoreScreen(const ScreenCopy& copy) {
  // Taken before the copy, which can change the screen's shape; a copy of the same shape leaves
  // window, history and scroll-back alone.
  const int rows = screen_.Rows(), columns = screen_.Columns();
  screen_.CopyContentsFrom(copy.Saved);
  if (screen_.Rows() == rows && screen_.Columns() == columns) return;
  // A copy of another shape brings its shape: the text window is all of it again.
  if (screen_.Columns() != columns) history_.SetColumns(screen_.Columns());
  rows_back_ = 0;
  WholeScreenWindow();
}

void Platform::CursorOn() {
  screen_.Cursor().Visible = true;
  screen_.Touch();
}

void Platform::CursorOff() {
  screen_.Cursor().Visible = false;
  screen_.Touch();
}

bool Platform::IsColourDisplay() { return backend_.HasColour(); }

void Platform::SetCondensedRows() {
  // A display that offers fewer than 43 rows, such as the real clock back end with its 25, keeps
  // screen and window as they are.
  const int available = backend_.MaxRows();
  if (available >= 50) {
    ApplyRowCount(50);
  } else if (available >= 43) {
    ApplyRowCount(43);
  }
}

void Platform::SetNormalRows() { ApplyRowCount(25); }

void Platform::ApplyRowCount(int rows) {
  // A mode switch blanks the screen, as the adapter does.
  screen_.SetRows(rows);
  // The old window may reach below a shorter screen or stop short on a taller one, so it cannot be
  // kept.
  WholeScreenWindow();
}

void Platform::WholeScreenWindow() {
  window_left_ = 1;
  window_top_ = 1;
  window_right_ = screen_.Columns();
  window_bottom_ = screen_.Rows();
}

void Platform::SetScreenColumns(int columns, bool keep_left) {
  if (columns == screen_.Columns()) return;
  // The old cells have to be copied before SetColumns blanks the screen; KeepLeftPart then brings
  // them back from this copy.
  const ScreenBuffer before = keep_left ? screen_ : ScreenBuffer();
  screen_.SetColumns(columns);
  if (keep_left) KeepLeftPart(before);
  history_.SetColumns(screen_.Columns());
  // An offset into the old history means nothing once that has been cleared.
  rows_back_ = 0;
  WholeScreenWindow();
}

// Expects the new screen to have its width already and `before` to have at least as many rows,
// since the loop counts the new screen's rows.
void Platform::KeepLeftPart(const ScreenBuffer& before) {
  const int width = std::min(before.Columns(), screen_.Columns());
  // Without the plane the new screen would have no colour rows for the loop to copy into.
  if (before.HasTrueColours()) screen_.MakeColourPlane();
  for (int row = 1; row <= screen_.Rows(); ++row) {
    std::copy_n(&before.At(1, row), width, &screen_.At(1, row));
    if (const TrueColour* colours = before.ColourRow(row); colours != nullptr) {
      std::copy_n(colours, width, screen_.ColourRow(row));
    }
  }
  CursorState& cursor = screen_.Cursor();
  cursor = before.Cursor();
  // A cursor at column 100 of a wide screen comes to rest at column 80 when the width goes back to
  // 80.
  cursor.Column = std::min(cursor.Column, screen_.Columns());
  screen_.Touch();
}

// --- Keyboard ----------------------------------------------------------------------------------

void Platform::PollKeys() {
  backend_.PollInput(keys_, false, 0);
  // Programs that keep asking for keys get their screen refreshed this way without presenting it
  // themselves.
  PresentIfDue();
}

void Platform::WaitForInput() {
  // What was drawn last must be visible before the program blocks, however recent the last frame,
  // so the frame interval is not heeded here.
  PresentNow();
  while (keys_.empty()) backend_.PollInput(keys_, true, -1);
  pause_deadline_us_ = backend_.NowUs();  // time spent waiting for the user starts a new chain
}

static bool IsWheelCode(uint16_t code) {
  return code == KeyCode::WheelUp || code == KeyCode::WheelDown || code == KeyCode::WheelLeft ||
         code == KeyCode::WheelRight;
}

static bool IsMouseCode(uint16_t code) {
  return code == KeyCode::LeftButton || code == KeyCode::RightButton || IsPointerOnlyCode(code);
}

void Platform::DropPointerOnlyEvents() {
  while (!keys_.empty() && IsPointerOnlyCode(keys_.front())) keys_.pop_front();
}

void Platform::DropMouseEvents() {
  // The console has no mouse; while the picture can be scrolled back, the wheel scrolls it.
  while (!keys_.empty() && IsMouseCode(keys_.front())) {
    // The answer is not needed, because buttons and motion are dropped just like the wheel.
    TakeWheel(keys_.front());
    keys_.pop_front();
  }
}

// Once the mouse events in front are gone, a queue that is not empty starts with a real key, so
// true means that ReadKeyChar will not block.
bool Platform::KeyWaiting() {
  if (pending_scan_ >= 0) return true;
  PollKeys();
  DropMouseEvents();
  // Wheel steps just dropped may have moved the picture after PollKeys had its chance to present.
  PresentIfDue();
  return !keys_.empty();
}

// An extended key takes two calls: F1, scan code 59, is queued as 315, so the first call returns 0
// and keeps 59, and the second returns 59.
uint8_t Platform::ReadKeyChar() {
  if (pending_scan_ >= 0) {
    const auto scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return scan;
  }
  // A wait can end with nothing but mouse events, hence the loop. They must not reach the code
  // below, where a button code, being above 256, would pass for an extended key.
  for (;;) {
    DropMouseEvents();
    if (!keys_.empty()) break;
    WaitForInput();
  }
  const uint16_t code = keys_.front();
  keys_.pop_front();
  if (code >= KeyCode::Extended) {
    pending_scan_ = code - KeyCode::Extended;
    return 0;
  }
  return static_cast<uint8_t>(code);
}

// Unlike KeyWaiting, this counts a mouse button as an event, and the wheel steps it drops do not
// scroll the picture.
bool Platform::KeyEventWaiting() {
  if (pending_scan_ >= 0) return true;
  PollKeys();
  DropPointerOnlyEvents();
  return !keys_.empty();
}

uint16_t Platform::ReadKeyEvent() {
  for (;;) {
    const uint16_t code = ReadInputEvent();
    if (!IsPointerOnlyCode(code)) return code;
  }
}

uint16_t Platform::ReadInputEvent() {
  if (pending_scan_ >= 0) {
    // If ReadKeyChar has already given out the leading 0, the whole code is put together again:
    // 256 + 59 gives 315 for F1.
    const auto code = static_cast<uint16_t>(KeyCode::Extended + pending_scan_);
    pending_scan_ = -1;
    return code;
  }
  if (keys_.empty()) WaitForInput();
  const uint16_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void Platform::DiscardWaiting(uint16_t code) {
  // Polls first, so that events the back end has not yet delivered are discarded as well; the
  // others keep their order.
  backend_.PollInput(keys_, false, 0);
  std::erase(keys_, code);
}

void Platform::DiscardWaitingMotion() {
  backend_.PollInput(keys_, false, 0);
  std::erase_if(keys_, [](uint16_t code) { return IsMotionCode(code); });
}

void Platform::FlushKeys() {
  backend_.PollInput(keys_, false, 0);
  keys_.clear();
  // Otherwise the next read would return the scan code of a key that has been flushed.
  pending_scan_ = -1;
}

// --- Time and sound ----------------------------------------------------------------------------

void Platform::PauseMs(long long milliseconds) {
  PresentNow();
  if (milliseconds <= 0) return;
  const int64_t now_us = backend_.NowUs();
  // A chain more than 100 ms behind would make the next pauses rush to catch up, and one as far
  // ahead would make them drag, so either starts afresh from now.
  if (now_us - pause_deadline_us_ > kResyncUs || pause_deadline_us_ > now_us + kResyncUs) {
    pause_deadline_us_ = now_us;
  }
  pause_deadline_us_ += milliseconds * 1000;
  if (scroll_back_on_) {
    SleepTakingWheel(pause_deadline_us_);
  } else {
    backend_.SleepUntilUs(pause_deadline_us_);
  }
}

// A wait that wakes for the input that arrives meanwhile: the wheel scrolls the picture at once;
// every other event waits in the queue for the reads after the wait, as it would have arrived. Once
// a key has come the wait ends with its time (and the scroll-back with it), so the rest is slept.
void Platform::SleepTakingWheel(int64_t deadline_us) {
  while (backend_.NowUs() < deadline_us) {
    // A queue of its own keeps the new events apart from those already waiting, which must be
    // neither examined again nor reordered.
    KeyQueue arrived;
    backend_.PollInput(arrived, true, deadline_us);
    bool key_came = false;
    for (const uint16_t code : arrived) {
      if (TakeWheel(code)) continue;
      keys_.push_back(code);
      // Buttons and motion are queued for later reads but do not end the watch for the wheel.
      key_came = key_came || !IsMouseCode(code);
    }
    PresentNow();
    if (key_came) {
      // The real clock back end answers at once with Escape, so there this sleep makes up nearly
      // the whole pause.
      backend_.SleepUntilUs(deadline_us);
      return;
    }
  }
}

int64_t Platform::ToneStampUs() {
  const int64_t now_us = backend_.NowUs();
  const int64_t since_deadline_us = now_us - pause_deadline_us_;
  // With the deadline at 500,000 us, a call at 502,000 is stamped 500,000, while one at 600,000 or
  // before the deadline gets the actual time.
  return since_deadline_us >= 0 && since_deadline_us < kStampSlackUs ? pause_deadline_us_ : now_us;
}

void Platform::StartTone(unsigned hertz) {
  // A refused frequency sends nothing at all to the speaker, not even an end to the tone before
  // it.
  if (hertz < kLowestToneHz) return;
  speaker_.ToneOn(ToneStampUs(), hertz);
}

void Platform::StopTone() { speaker_.ToneOff(ToneStampUs()); }

// --- Scrolling back ----------------------------------------------------------------------------

bool Platform::TakeWheel(uint16_t code) {
  if (!IsWheelCode(code)) return false;
  // Outside scroll-back the step is still reported as taken, though nothing moves.
  if (!scroll_back_on_) return true;
  const auto look = [&](int rows, int columns) {
    if (backend_.LookAround(rows, columns)) ++looks_;
  };
  const int step = static_cast<int>(kScrollBackStepRows);
  if (code == KeyCode::WheelUp) {
    // A display that shows a part of the screen first shows the screen's own rows above it.
    if (rows_back_ == 0 && backend_.LookAround(-step, 0)) {
      ++looks_;
    } else {
      // Stops at the history's limit: with a limit of 10 rows, 9 goes to 10 and not to 12.
      rows_back_ = std::min(ScrollBackLimit(history_), rows_back_ + kScrollBackStepRows);
    }
  } else if (code == KeyCode::WheelDown) {
    if (rows_back_ > 0) {
      // The count is unsigned, so subtracting 3 from 1 would wrap to a huge number; from 10 the
      // steps run 7, 4, 1, 0.
      rows_back_ = rows_back_ > kScrollBackStepRows ? rows_back_ - kScrollBackStepRows : 0;
    } else {
      look(step, 0);
    }
  } else {
    look(0, code == KeyCode::WheelLeft ? -kLookAroundStepColumns : kLookAroundStepColumns);
  }
  return true;
}

void Platform::EndScrollBack() {
  scroll_back_on_ = false;
  const bool looked = backend_.StopLookingAround();
  // Raising the count makes PresentNow see a change even though the screen's cells are the same.
  if (looked) ++looks_;
  if (rows_back_ == 0 && !looked) return;
  rows_back_ = 0;
  PresentNow();
}

// --- Presenting and failures -------------------------------------------------------------------

void Platform::PresentIfDue() {
  if (!NeedsPresenting()) return;
  // Nothing is lost by returning here: the change stays pending until a later call finds it due or
  // PresentNow shows it.
  if (backend_.NowUs() - last_present_us_ < kFrameIntervalUs) return;
  PresentNow();
}

void Platform::PresentNow() {
  if (!NeedsPresenting()) return;
  if (rows_back_ == 0) {
    backend_.Present(screen_);
  } else {
    backend_.Present(ScreenView(screen_, history_, rows_back_));
  }
  // These three are what NeedsPresenting compares; anything new that alters the picture has to be
  // added in both places.
  presented_generation_ = screen_.Generation();
  presented_rows_back_ = rows_back_;
  presented_looks_ = looks_;
  // Read after Present returns, so a slow display gets the full interval between the end of one
  // frame and the next.
  last_present_us_ = backend_.NowUs();
}

void Platform::Fatal(const std::string& message) {
  // The reason names files; it is printed on standard error, where no name may act on the terminal.
  const std::string shown = MessageName(message);
  // A handler may return, and Fatal then returns to its caller; only without a handler is the
  // process sure to end here.
  if (fatal_handler_) {
    fatal_handler_(shown);
    return;
  }
  std::fprintf(stderr, "%s\n", shown.c_str());
  std::exit(2);
}

// --- Text helpers ------------------------------------------------------------------------------

std::string PadToWidth(std::string_view text, size_t width, char fill) {
  // At width 5, "abcdefg" is cut to "abcde" here, while "ab" gets three fill characters from the
  // resize.
  std::string padded(text.substr(0, width));
  padded.resize(width, fill);
  return padded;
}

std::string RepeatChar(char character, size_t count) { return std::string(count, character); }

}  // namespace zarpo
