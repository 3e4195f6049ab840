#pragma once
// The 16 colours of the VGA text modes as the card's default palette gives them.

#include <array>
#include <cstdint>

namespace zarpo {

struct Rgb {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
  bool operator==(const Rgb&) const = default;
};

// A colour as one number 0xRRGGBB, and back.
constexpr uint32_t RgbValue(const Rgb& colour) {
  return static_cast<uint32_t>(colour.Red) << 16 | static_cast<uint32_t>(colour.Green) << 8 | colour.Blue;
}
constexpr Rgb RgbOfValue(uint32_t rgb) {
  return {static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
          static_cast<uint8_t>(rgb & 0xFF)};
}

// The 16 colours a screen's attributes show.
using Palette16 = std::array<Rgb, 16>;

// Indexed by PC colour: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// then the bright colours 8-15 (dark grey ... white).
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

}  // namespace zarpo
