/*
 * Keeps a grid of text cells and an optional plane of 24-bit colours that share one index. Both
 * size setters go through Resize, which blanks the grid, so contents never survive a size change.
 * The plane is either empty or as long as the grid; a true-colour write creates it when needed and
 * also stores a palette attribute.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/vga_palette.h"

namespace zarpo {

uint8_t NearestVgaColour(uint32_t rgb, int colours) {
  const Rgb colour = RgbOfValue(rgb);
  const int red = colour.Red, green = colour.Green, blue = colour.Blue;
  uint8_t nearest = 0;
  int nearest_distance = -1;
  for (size_t index = 0; index < kVgaPalette.size() && static_cast<int>(index) < colours; ++index) {
    const int dr = red - kVgaPalette[index].Red, dg = green - kVgaPalette[index].Green,
              db = blue - kVgaPalette[index].Blue;
    const int distance = dr * dr + dg * dg + db * db;
    // The strict comparison leaves a tie with the lower index; with colours at 0 or below the loop
    // never runs and 0 is returned.
    if (nearest_distance < 0 || distance < nearest_distance) {
      nearest_distance = distance;
      nearest = static_cast<uint8_t>(index);
    }
  }
  return nearest;
}

void ScreenBuffer::SetRows(int rows) {
  rows_ = std::clamp(rows, 1, kMaxScreenRows);
  Resize();
}

void ScreenBuffer::SetColumns(int columns) {
  columns_ = std::clamp(columns, 1, kMaxScreenColumns);
  Resize();
}

void ScreenBuffer::Resize() {
  cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), Cell{' ', 7});
  colours_.clear();
  last_change_ = {};
  cursor_.Column = 1;
  cursor_.Row = 1;
  Touch();
}

void ScreenBuffer::Clear(uint8_t attribute) {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute});
  colours_.clear();
  Touch();
}

void ScreenBuffer::MakeColourPlane() {
  if (colours_.empty()) colours_.assign(cells_.size(), TrueColour{});
}

void ScreenBuffer::PutTrueColour(int column, int row, uint8_t character, uint32_t foreground_rgb,
                                 uint32_t background_rgb) {
  // The nearest background among the eight a blinking screen has, so that the attribute shows the
  // same in either blink mode.
  const uint8_t foreground = NearestVgaColour(foreground_rgb);
  const uint8_t background = NearestVgaColour(background_rgb, 8);
  // Background is at most 7, so bit 7 stays clear: foreground 14 on background 1 gives 14 + 16 =
  // 30.
  const Cell cell{character, static_cast<uint8_t>(foreground | background << 4)};
  At(column, row) = cell;
  last_change_ = {column, row};
  MakeColourPlane();
  // The plane must hold the very cell just written, since HoldsFor compares the two.
  colours_[Index(column, row)] = TrueColour{cell, true, foreground_rgb & 0xFFFFFF, background_rgb & 0xFFFFFF};
}

}  // namespace zarpo
