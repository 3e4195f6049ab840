#include <string>

#include "platform/cp437.h"
#include "platform/terminal/terminal.h"

namespace zarpo {

namespace {

// One SGR sequence that sets the whole style, starting from the terminal's defaults.
std::string SelectGraphicRendition(const TerminalStyle& style) {
  std::string sequence = "\x1b[0";
  if (style.Bold) sequence += ";1";
  if (style.Underline) sequence += ";4";
  if (style.Blink) sequence += ";5";
  if (style.Reverse) sequence += ";7";
  if (style.Foreground >= 0) sequence += ";" + ColourParameters(style.Foreground, true);
  if (style.Background >= 0) sequence += ";" + ColourParameters(style.Background, false);
  sequence += 'm';
  return sequence;
}

// A blank that looks the same as the terminal's own empty cells on a dark terminal.
bool IsPlainBlank(const Cell& cell, const TerminalLook& look) {
  if (GlyphOf(cell.Character) != U' ') return false;
  const TerminalStyle style = StyleOfAttribute(cell.Attribute, look);
  if (style.Background >= 0) return style.Background == TerminalColour(0, look.Mode);
  return !style.Underline && !style.Reverse;
}

// The last column of the row that shows anything; 0 for a row of plain blanks.
int LastShownColumn(const ScreenBuffer& screen, int row, const TerminalLook& look, int columns) {
  int column = columns;
  while (column >= 1 && IsPlainBlank(screen.At(column, row), look)) --column;
  return column;
}

void AppendRow(const ScreenBuffer& screen, int row, const TerminalLook& look, int columns, std::string& text) {
  const int last_column = LastShownColumn(screen, row, look, columns);
  const TerminalStyle plain;
  TerminalStyle current = plain;
  for (int column = 1; column <= last_column; ++column) {
    const Cell& cell = screen.At(column, row);
    const TrueColour* colours = screen.ColoursOfCell(column, row);
    const TerminalStyle style = colours != nullptr ? StyleOfTrueColour(*colours, look) : StyleOfAttribute(cell.Attribute, look);
    if (style != current) {
      text += SelectGraphicRendition(style);
      current = style;
    }
    AppendUtf8(text, GlyphOf(cell.Character));
  }
  if (current != plain) text += "\x1b[0m";
  text += '\n';
}

}  // namespace

std::string ScreenAsText(const ScreenBuffer& screen, const TerminalLook& look, int columns) {
  if (columns <= 0 || columns > screen.Columns()) columns = screen.Columns();
  int last_row = screen.Rows();
  while (last_row > 1 && last_row != screen.Cursor().Row && LastShownColumn(screen, last_row, look, columns) == 0) {
    --last_row;
  }
  std::string text;
  for (int row = 1; row <= last_row; ++row) AppendRow(screen, row, look, columns, text);
  return text;
}

}  // namespace zarpo
