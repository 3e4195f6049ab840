#include <algorithm>

#include "platform/cp437.h"
#include "platform/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace zarpo {

static_assert(sizeof(attr_t) <= sizeof(unsigned long), "curses attributes fit the look cache");

void TerminalBackend::Present(const ScreenBuffer& screen) {
  CheckBreak();
  if (!active_) return;
  const bool everything = !presented_ || screen.Rows() != shown_.Rows();
  DrawCells(screen, everything);
  shown_ = screen;
  presented_ = true;
  PlaceCursor(screen.Cursor());
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::RedrawAll() {
  if (!active_ || !presented_) return;
  clearok(curscr, TRUE);  // the terminal may have reflowed its contents: rewrite every cell
  DrawCells(shown_, true);
  PlaceCursor(shown_.Cursor());
  wnoutrefresh(stdscr);
  doupdate();
}

// Hands curses only the cells that differ from the last presented screen (all of them when
// everything), in runs along each row; the part of the screen outside the terminal is left out.
void TerminalBackend::DrawCells(const ScreenBuffer& screen, bool everything) {
  if (everything) werase(stdscr);
  const int rows = std::min(screen.Rows(), LINES);
  const int columns = std::min(kScreenColumns, COLS);
  const auto changed = [&](int column, int row) {
    return everything || screen.At(column, row) != shown_.At(column, row);
  };
  std::array<cchar_t, kScreenColumns> run{};
  for (int row = 1; row <= rows; ++row) {
    int column = 1;
    while (column <= columns) {
      if (!changed(column, row)) {
        ++column;
        continue;
      }
      const int first_column = column;
      int length = 0;
      int previous_attribute = -1;
      for (; column <= columns && changed(column, row); ++column) {
        const Cell& cell = screen.At(column, row);
        const char32_t code = GlyphOf(cell.Character);
        const wchar_t glyph[2] = {static_cast<wchar_t>(code), L'\0'};
        const uint8_t attribute = LookAsBefore(cell.Attribute, code, previous_attribute);
        previous_attribute = attribute;
        unsigned long attributes = 0;
        short pair = 0;
        LookOf(attribute, attributes, pair);
        setcchar(&run[length++], glyph, static_cast<attr_t>(attributes), pair, nullptr);
      }
      mvwadd_wchnstr(stdscr, row - 1, first_column - 1, run.data(), length);
    }
  }
}

// On a colour display a blank shows only its background and a full block only its foreground, so
// either may be drawn with the other colour (and, for a blank, the blink) of the cell before it:
// fewer colour changes for the terminal, the same picture.
uint8_t TerminalBackend::LookAsBefore(uint8_t attribute, char32_t glyph, int previous_attribute) const {
  if (previous_attribute < 0 || colours_ == 0) return attribute;
  if (glyph == U' ') return static_cast<uint8_t>((previous_attribute & 0x8F) | (attribute & 0x70));
  if (glyph == U'\u2588') return static_cast<uint8_t>((attribute & 0x8F) | (previous_attribute & 0x70));
  return attribute;
}

void TerminalBackend::PlaceCursor(const CursorState& cursor) {
  const bool inside = cursor.Row >= 1 && cursor.Row <= std::min(shown_.Rows(), LINES) &&
                      cursor.Column >= 1 && cursor.Column <= std::min(kScreenColumns, COLS);
  const int visibility = cursor.Visible && inside ? 1 : 0;
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
  if (inside) wmove(stdscr, cursor.Row - 1, cursor.Column - 1);
}

void TerminalBackend::LookOf(uint8_t attribute, unsigned long& attributes, short& pair) {
  if (!look_known_[attribute]) {
    const TerminalStyle style = StyleOfAttribute(attribute, colours_);
    attr_t look = A_NORMAL;
    if (style.Bold) look |= A_BOLD;
    if (style.Underline) look |= A_UNDERLINE;
    if (style.Reverse) look |= A_REVERSE;
    if (style.Blink) look |= A_BLINK;
    look_attributes_[attribute] = look;
    look_pairs_[attribute] = colours_ != 0 ? PairFor(style.Foreground, style.Background) : 0;
    look_known_[attribute] = true;
  }
  attributes = look_attributes_[attribute];
  pair = look_pairs_[attribute];
}

// Colour pairs are made as the screen first needs them. A terminal with fewer pairs than the screen
// uses (an 8-colour terminal has 63 for 64 combinations) shows the rest in its default colours.
short TerminalBackend::PairFor(int foreground, int background) {
  short& pair = pairs_[static_cast<size_t>(foreground * 8 + background)];
  if (pair == 0 && next_pair_ < pair_limit_ &&
      init_pair(next_pair_, static_cast<short>(foreground), static_cast<short>(background)) == OK) {
    pair = next_pair_++;
  }
  return pair;
}

}  // namespace zarpo
