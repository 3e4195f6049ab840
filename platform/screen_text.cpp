/*
 * Reads one-based screen rows cell by cell into strings, either as translated glyphs or as raw
 * bytes.
 */
#include "platform/screen_text.h"

#include "platform/cp437.h"

namespace zarpo {

std::string ScreenRowText(const ScreenBuffer& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.Columns(); ++column) {
    AppendUtf8(text, GlyphOf(screen.At(column, row).Character));
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScreenRowBytes(const ScreenBuffer& screen, int row) {
  std::string bytes;
  for (int column = 1; column <= screen.Columns(); ++column) {
    // Column c lands at index c - 1, as nothing is trimmed here.
    bytes += static_cast<char>(screen.At(column, row).Character);
  }
  return bytes;
}

std::string ScreenText(const ScreenBuffer& screen, int first_row, int last_row) {
  std::string text;
  // A last_row past the screen stops at its bottom row; first_row must be at least 1.
  for (int row = first_row; row <= last_row && row <= screen.Rows(); ++row) {
    text += ScreenRowText(screen, row);
    text += '\n';
  }
  return text;
}

}  // namespace zarpo
