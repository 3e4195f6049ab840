#pragma once
// What the cell picture readers share: taking plain cell pairs, and the words of a refusal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/cell_picture.h"

namespace zarpo {

// Appends the (character, attribute) pairs of bytes to the picture's cells, at most up to max_cells
// cells in all; a stop at max_cells marks the picture cut short.
void TakeCellPairs(std::string_view bytes, size_t max_cells, CellPicture& picture);

// A little-endian 16-bit number at bytes[at].
inline uint16_t Word(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The 256 glyphs' bits of a font of the given height, when bytes holds them from at.
bool TakeFont(std::string_view bytes, size_t at, int height, int glyphs, CellPicture& picture);

std::string ColumnsRefusal(long long columns);
std::string RowsRefusal(long long rows);

}  // namespace zarpo
