#pragma once
// The platform the programs run on: the PC text console, the object screen toolkit's operations, the
// one keyboard, the millisecond clock and the speaker, all over one emulated screen shown by a back end.
// Every subsystem gets this object passed in; nothing of it is global.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scroll_history.h"

namespace zarpo {

// A copy of the whole screen with its cursor (the toolkit's screen copy).
struct ScreenCopy {
  ScreenBuffer Saved;
};

// The rows that one step of the wheel scrolls the picture back or forward, and the columns that one
// step sideways moves a display that shows only some of the screen's columns.
constexpr size_t kScrollBackStepRows = 3;
constexpr int kLookAroundStepColumns = 8;

class Platform {
 public:
  Platform(Backend& backend, Speaker& speaker);

  Backend& Display() { return backend_; }
  ScreenBuffer& Screen() { return screen_; }
  const ScreenBuffer& Screen() const { return screen_; }

  // --- Console: a text window, a cursor relative to it and a current attribute.
  void SetTextWindow(int left, int top, int right, int bottom);  // absolute corners; cursor home
  void MoveCursor(int column, int row);  // window-relative; ignored outside the window
  int CursorColumn() const { return screen_.Cursor().Column - window_left_ + 1; }
  int CursorRow() const { return screen_.Cursor().Row - window_top_ + 1; }
  // One byte at the cursor: 7 bell, 8 left, 10 down (scrolling), 13 to the left edge, else a glyph.
  void ConsoleWrite(uint8_t byte);
  void ConsoleWrite(std::string_view bytes);
  // ConsoleWrite of the leading bytes that is_glyph(byte) accepts, which must not include the four
  // control bytes: the hot path of pictures. Returns how many were written.
  template <typename GlyphTest>
  size_t ConsoleWriteGlyphRun(const uint8_t* bytes, size_t count, const GlyphTest& is_glyph) {
    CursorState& cursor = screen_.Cursor();
    Cell* row_cells = &screen_.At(1, cursor.Row) - 1;  // indexed by column
    int column = cursor.Column;
    const uint8_t attribute = text_attribute_;
    size_t written = 0;
    for (; written < count && is_glyph(bytes[written]); ++written) {
      row_cells[column] = Cell{bytes[written], attribute};
      if (++column > window_right_) {
        cursor.Column = column = window_left_;
        AdvanceLine();
        row_cells = &screen_.At(1, cursor.Row) - 1;
      }
    }
    cursor.Column = column;
    screen_.Touch();
    return written;
  }
  void ConsoleWriteLine(std::string_view bytes);  // the text, then CR LF
  // Rows of cells, count rows of width cells one after the other, each from the window's left edge:
  // the first at the cursor when it stands there, every other after a CR LF (a row as wide as the
  // window wraps onto the next row's start by itself); colours, when given, are the cells' own true
  // colours, one for each cell. What ConsoleWriteCell of every cell would leave, but that the rows
  // that would scroll away go straight to the history.
  void ConsoleWriteRows(const Cell* cells, const TrueColour* colours, int width, size_t count);
  // A whole cell at the cursor (with its own true colours, when given), its character always a
  // glyph, moving on as a glyph does.
  void ConsoleWriteCell(const Cell& cell, const TrueColour* colour = nullptr) {
    CursorState& cursor = screen_.Cursor();
    screen_.At(cursor.Column, cursor.Row) = cell;
    if (colour != nullptr || screen_.HasTrueColours()) {
      screen_.MakeColourPlane();
      screen_.ColourRow(cursor.Row)[cursor.Column - 1] = colour != nullptr ? *colour : TrueColour{};
    }
    screen_.SetLastChange({cursor.Column, cursor.Row});
    if (++cursor.Column > window_right_) {
      cursor.Column = window_left_;
      AdvanceLine();
    }
    screen_.Touch();
  }
  void ClearWindow();
  void ClearToLineEnd();
  void SetForeground(int colour) {  // 16 and above: low four bits, blinking
    uint8_t foreground = static_cast<uint8_t>(colour & 0x8F);
    if ((colour & 0xFF) > 0x0F) foreground = static_cast<uint8_t>((colour & 0x0F) | 0x80);
    text_attribute_ = static_cast<uint8_t>((text_attribute_ & 0x70) | foreground);
  }
  void SetBackground(int colour) {  // low three bits
    text_attribute_ = static_cast<uint8_t>((text_attribute_ & 0x8F) | ((colour & 7) << 4));
  }
  uint8_t TextAttribute() const { return text_attribute_; }
  void SetTextAttribute(uint8_t attribute) { text_attribute_ = attribute; }
  int WindowLeft() const { return window_left_; }
  int WindowTop() const { return window_top_; }
  int WindowRight() const { return window_right_; }
  int WindowBottom() const { return window_bottom_; }
  int WindowColumns() const { return window_right_ - window_left_ + 1; }

  // --- Screen toolkit: absolute positions, whole attributes, the cursor is not moved.
  void WriteAt(int column, int row, uint8_t attribute, std::string_view text);
  void WriteHighlighted(int column, int row, uint8_t highlight, uint8_t normal, std::string_view text);
  void WriteCentered(int row, uint8_t attribute, std::string_view text);
  void FillArea(int left, int top, int right, int bottom, uint8_t attribute, uint8_t character);
  void DrawBox(int left, int top, int right, int bottom, uint8_t attribute, int style);
  void SaveScreen(ScreenCopy& copy) const { copy.Saved = screen_; }
  void RestoreScreen(const ScreenCopy& copy);
  void CursorOn();
  void CursorOff();
  bool IsColourDisplay();
  int ScreenRows() const { return screen_.Rows(); }
  void SetCondensedRows();  // 50 rows when the display has them, else 43, else no change
  void SetNormalRows();     // 25 rows
  int ScreenColumns() const { return screen_.Columns(); }
  // The screen's width (80, or a wider picture's own, up to kMaxScreenColumns): the whole screen
  // blank, or with keep_left its cells as far as they fit (the cursor kept on the screen); the text
  // window all of it and the scroll history cleared for rows of the new width. No change when the
  // screen has that width already.
  void SetScreenColumns(int columns, bool keep_left = false);

  // --- Keyboard: the console's character reads and the key object's 16-bit codes share one queue.
  bool KeyWaiting();
  uint8_t ReadKeyChar();  // waits; an extended key reads as 0, then its scan code
  bool KeyEventWaiting();
  uint16_t ReadKeyEvent();  // waits; character, 256 + scan code, or a mouse button code
  void FlushKeys();         // discards every waiting key, both services alike
  // Every input event, pointer motion and the wheel included (the list toolkit's reader).
  uint16_t ReadInputEvent();  // waits
  void DiscardWaiting(uint16_t code);  // drops every waiting event with this code
  void DiscardWaitingMotion();

  // --- Time and sound.
  void PauseMs(long long milliseconds);  // waits to deadlines: overslept time shortens the next wait
  void StartTone(unsigned hertz);        // below 19 Hz: ignored
  void StopTone();
  long long NowMs() { return backend_.NowUs() / 1000; }

  // --- Memory budget behind the "largest free heap block" query. What the programs hold of it is
  // taken and given back, so that a lowered budget runs short where the holdings grow.
  size_t LargestFreeBlock() const { return memory_budget_ > memory_held_ ? memory_budget_ - memory_held_ : 0; }
  void SetMemoryBudget(size_t bytes) { memory_budget_ = bytes; }
  void TakeMemory(size_t bytes) { memory_held_ += bytes; }
  void GiveMemory(size_t bytes) { memory_held_ -= bytes < memory_held_ ? bytes : memory_held_; }

  // --- A failure of the platform itself (a read error on an open file): reported, the run ends.
  using FatalHandler = std::function<void(const std::string& message)>;
  void SetFatalHandler(FatalHandler handler) { fatal_handler_ = std::move(handler); }
  void Fatal(const std::string& message);

  // The rows that scrolled off the top of the screen (a scroll of a window as wide as the screen that
  // starts at its top row), kept beside the screen until the next file's display clears them.
  ScrollHistory& History() { return history_; }
  const ScrollHistory& History() const { return history_; }

  // Scrolling back: from BeginScrollBack to EndScrollBack (the viewer's waits for a key), each step of
  // the wheel away from the user shows the picture kScrollBackStepRows further back through the
  // history, and each step towards the user as far forward again, down to the live screen and no
  // further; the bottom row stays as it is. The wheel is never a key, and the screen itself is not
  // changed: the back end is shown a view of it. EndScrollBack shows the live screen again at once.
  // A back end that shows only a part of the screen (a small terminal) first moves that part over
  // the screen's own rows, and sideways over its columns, before the history is scrolled.
  void BeginScrollBack() { scroll_back_on_ = true; }
  void EndScrollBack();
  size_t RowsBack() const { return rows_back_; }

  // Shows the screen now when it changed and the last showing is older than the frame interval.
  void PresentIfDue();
  void PresentNow();

 private:
  void AdvanceLine();  // one row down, scrolling the window at its bottom
  void ScrollWindowUp();
  void ScrollPartialWindowUp();
  void WaitForInput();  // presents, then blocks until the queue holds an event
  void PollKeys();
  void DropPointerOnlyEvents();  // motion and wheel events at the front of the queue
  void DropMouseEvents();        // every pointer event and button at the front of the queue
  bool TakeWheel(uint16_t code);  // while scrolling back: moves the view; true for a wheel step
  void SleepTakingWheel(int64_t deadline_us);
  bool NeedsPresenting() const {
    return screen_.Generation() != presented_generation_ || rows_back_ != presented_rows_back_ ||
           looks_ != presented_looks_;
  }
  void ApplyRowCount(int rows);
  void WholeScreenWindow();  // the text window all of the screen
  void KeepLeftPart(const ScreenBuffer& before);
  int64_t ToneStampUs();

  Backend& backend_;
  Speaker& speaker_;
  ScreenBuffer screen_;
  int window_left_ = 1, window_top_ = 1, window_right_ = kScreenColumns, window_bottom_ = 25;
  uint8_t text_attribute_ = 7;
  KeyQueue keys_;
  int pending_scan_ = -1;  // second half of an extended key read through ReadKeyChar
  int64_t pause_deadline_us_ = 0;
  int64_t last_present_us_ = -1'000'000;
  uint64_t presented_generation_ = ~0ull;
  size_t memory_budget_ = static_cast<size_t>(-1);
  size_t memory_held_ = 0;
  FatalHandler fatal_handler_;
  ScrollHistory history_;
  bool scroll_back_on_ = false;
  size_t rows_back_ = 0;  // how far the shown picture is scrolled back
  size_t presented_rows_back_ = 0;
  uint64_t looks_ = 0;  // moves of the part of the screen that the back end shows
  uint64_t presented_looks_ = 0;
};

// Text helpers of the toolkit.
std::string PadToWidth(std::string_view text, size_t width, char fill);  // cut or padded
std::string RepeatChar(char character, size_t count);

}  // namespace zarpo
