#pragma once
// Files of the cell picture formats built byte for byte, for the tests of their readers and of the
// pictures drawn from them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/vga_palette.h"

namespace zarpo {

inline std::string Word16(unsigned value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

inline std::string Big32(uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
                     static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

inline std::string CellBytes(const std::vector<Cell>& cells) {
  std::string bytes;
  for (const Cell& cell : cells) {
    bytes += static_cast<char>(cell.Character);
    bytes += static_cast<char>(cell.Attribute);
  }
  return bytes;
}

// A font of 256 glyphs, height lines each, whose glyph c has line y = c ^ (y * 37): every glyph and
// every line differs from the VGA font's.
inline std::string TestFont(int height, int glyphs = 256) {
  std::string bits;
  for (int glyph = 0; glyph < glyphs; ++glyph) {
    for (int line = 0; line < height; ++line) bits += static_cast<char>((glyph ^ (line * 37) ^ (glyph >> 8) * 0x5A) & 0xFF);
  }
  return bits;
}

// 16 palette entries of 6-bit values, none of them the VGA palette's.
inline std::array<std::array<uint8_t, 3>, 16> TestPalette() {
  std::array<std::array<uint8_t, 3>, 16> palette{};
  for (int entry = 0; entry < 16; ++entry) {
    palette[static_cast<size_t>(entry)] = {static_cast<uint8_t>((entry * 4 + 3) & 63),
                                           static_cast<uint8_t>((63 - entry * 3) & 63),
                                           static_cast<uint8_t>((entry * 11 + 7) & 63)};
  }
  return palette;
}

inline std::string SixBitBytes(const std::array<std::array<uint8_t, 3>, 16>& palette) {
  std::string bytes;
  for (const auto& entry : palette) {
    for (const uint8_t value : entry) bytes += static_cast<char>(value);
  }
  return bytes;
}

inline Rgb EightBitRgb(const std::array<uint8_t, 3>& entry) {
  const auto eight = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
  return Rgb{eight(entry[0]), eight(entry[1]), eight(entry[2])};
}

inline std::string XBinHeader(unsigned width, unsigned height, unsigned font_height, uint8_t flags) {
  return std::string("XBIN\x1a", 5) + Word16(width) + Word16(height) + static_cast<char>(font_height) +
         static_cast<char>(flags);
}

inline std::string IdfHeader(unsigned left, unsigned top, unsigned right, unsigned bottom) {
  return std::string("\x04" "1.4") + Word16(left) + Word16(top) + Word16(right) + Word16(bottom);
}

inline const std::string kTundraHeader = "\x18TUNDRA24";

inline std::string TundraColour(const Rgb& colour) {
  return std::string{'\0', static_cast<char>(colour.Red), static_cast<char>(colour.Green), static_cast<char>(colour.Blue)};
}

}  // namespace zarpo
