/*
 * Shared steps of the cell picture readers: each takes raw file bytes and adds colours, cells or a
 * font to the picture, or words the reason for a refusal.
 */
#include "engine/formats/cell_picture.h"

#include <algorithm>

#include "engine/formats/cell_reading.h"

namespace zarpo {

// Reads three bytes unchecked, so the caller makes sure they exist. 63 becomes 255 and 32 becomes
// 130.
Rgb RgbOfSixBits(const uint8_t* red_green_blue) {
  return Rgb{EightBitOf(red_green_blue[0]), EightBitOf(red_green_blue[1]), EightBitOf(red_green_blue[2])};
}

void TakeCellPairs(std::string_view bytes, size_t max_cells, CellPicture& picture) {
  const size_t pairs = bytes.size() / 2;
  // Cells already in the picture count towards the limit.
  const size_t room = max_cells > picture.Cells.size() ? max_cells - picture.Cells.size() : 0;
  const size_t taken = std::min(pairs, room);
  if (taken < pairs) picture.TooLarge = true;
  picture.Cells.reserve(picture.Cells.size() + taken);
  // An odd last byte is left over: 7 bytes give 3 cells.
  for (size_t pair = 0; pair < taken; ++pair) {
    picture.Cells.push_back(Cell{static_cast<uint8_t>(bytes[pair * 2]), static_cast<uint8_t>(bytes[pair * 2 + 1])});
  }
}

bool TakeFont(std::string_view bytes, size_t at, int height, int glyphs, CellPicture& picture) {
  const size_t size = static_cast<size_t>(height) * static_cast<size_t>(glyphs);
  // Subtracting after the first test keeps at + size from wrapping. On failure the picture is
  // unchanged.
  if (at > bytes.size() || bytes.size() - at < size) return false;
  PictureFont font;
  font.Height = height;
  font.Glyphs = glyphs;
  font.Bits.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  picture.Font = std::move(font);
  return true;
}

std::string ColumnsRefusal(long long columns) {
  return "header claims " + std::to_string(columns) + " columns (at most " + std::to_string(kMaxPictureColumns) + ")";
}

std::string RowsRefusal(long long rows) {
  return "header claims " + std::to_string(rows) + " rows (at most " + std::to_string(kMaxDeclaredRows) + ")";
}

}  // namespace zarpo
