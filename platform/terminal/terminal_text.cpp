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
  if (style.Foreground >= 0) {
    sequence += style.Foreground < 8 ? ";3" : ";9";
    sequence += std::to_string(style.Foreground % 8);
  }
  if (style.Background >= 0) {
    sequence += style.Background < 8 ? ";4" : ";10";
    sequence += std::to_string(style.Background % 8);
  }
  sequence += 'm';
  return sequence;
}

// A blank that looks the same as the terminal's own empty cells on a dark terminal.
bool IsPlainBlank(const Cell& cell, const TerminalStyle& style) {
  if (GlyphOf(cell.Character) != U' ') return false;
  if (style.Background >= 0) return style.Background == 0;
  return !style.Underline && !style.Reverse;
}

void AppendRow(const ScreenBuffer& screen, int row, int terminal_colours, std::string& text) {
  int last_column = kScreenColumns;
  while (last_column >= 1) {
    const Cell& cell = screen.At(last_column, row);
    if (!IsPlainBlank(cell, StyleOfAttribute(cell.Attribute, terminal_colours))) break;
    --last_column;
  }
  const TerminalStyle plain;
  TerminalStyle current = plain;
  for (int column = 1; column <= last_column; ++column) {
    const Cell& cell = screen.At(column, row);
    const TerminalStyle style = StyleOfAttribute(cell.Attribute, terminal_colours);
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

std::string ScreenAsText(const ScreenBuffer& screen, int terminal_colours) {
  std::string text;
  for (int row = 1; row <= screen.Rows(); ++row) AppendRow(screen, row, terminal_colours, text);
  return text;
}

}  // namespace zarpo
