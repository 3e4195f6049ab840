#pragma once
// The card's picture on the monitor: a VGA card's 400 lines filled a 4:3 monitor, so each pixel stood
// 1.2 times taller than wide at 8 dots a cell (640 wide) and 1.35 times at 9 dots (720 wide); the 350
// lines of the 43-row mode filled the same screen as 400 lines. The stretch spreads the lines evenly,
// each picture line shown once or twice, with no smoothing, so that every shown pixel is a picture's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/backend.h"

namespace zarpo {

constexpr int kScreenLines = 400;     // the VGA's text-mode lines
constexpr int kEgaScreenLines = 350;  // the 43-row mode keeps the EGA's lines

// How many lines a picture of this many lines becomes in the legacy aspect (rounded), or as it is.
constexpr int StretchedLines(int lines, int letter_spacing, bool legacy_aspect) {
  if (!legacy_aspect) return lines;
  const int64_t numerator = letter_spacing > 8 ? 27 : 6, denominator = letter_spacing > 8 ? 20 : 5;
  return static_cast<int>((lines * numerator + denominator / 2) / denominator);
}

// The lines the whole screen is shown as: the 350-line mode in the 400-line shape whatever the aspect.
constexpr int ShownScreenLines(int picture_lines, const FileLook& look) {
  if (picture_lines == kEgaScreenLines) return kScreenLines;
  return StretchedLines(picture_lines, look.LetterSpacing, look.LegacyAspect);
}

// The picture line that shown line y shows (shown_lines at least picture_lines).
constexpr int PictureLineOf(int y, int picture_lines, int shown_lines) {
  return static_cast<int>(static_cast<int64_t>(y) * picture_lines / shown_lines);
}

// The first shown line of picture line p (p == picture_lines: shown_lines).
constexpr int FirstShownLineOf(int p, int picture_lines, int shown_lines) {
  return static_cast<int>((static_cast<int64_t>(p) * shown_lines + picture_lines - 1) / picture_lines);
}

// Copies the shown lines of picture lines [first, end) from picture (width pixels a line) into shown.
template <typename Pixel>
void StretchPictureLines(const Pixel* picture, int picture_lines, Pixel* shown, int shown_lines, size_t width,
                         int first, int end) {
  const int shown_end = FirstShownLineOf(end, picture_lines, shown_lines);
  for (int y = FirstShownLineOf(first, picture_lines, shown_lines); y < shown_end; ++y) {
    const int source = PictureLineOf(y, picture_lines, shown_lines);
    std::memcpy(shown + static_cast<size_t>(y) * width, picture + static_cast<size_t>(source) * width,
                width * sizeof(Pixel));
  }
}

}  // namespace zarpo
