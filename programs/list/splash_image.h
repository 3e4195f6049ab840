#pragma once
// The list viewer's splash assets: the full-screen picture copied into a colour screen, and the logo
// written on a monochrome one. Both are generated at build time from splash_drawing.txt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zarpo {

inline constexpr std::size_t kSplashImageBytes = 80 * 25 * 2;

// 2000 cells in row order (row 1 first, 80 cells a row), each a character byte of the PC character
// set followed by its attribute byte: the layout of the PC colour text screen. The drawing lies in
// columns 16-79 of rows 1-19; columns 1-15 of every row and rows 20-25 are blanks in attribute 15.
const std::array<uint8_t, kSplashImageBytes>& SplashImage();

// Nine lines of box-drawing lettering in the PC character set, each 39 characters wide once the "~"
// highlight marks are taken out; written with WriteHighlighted at column 35 of rows 5-13.
extern const std::array<std::string_view, 9> kMonochromeLogo;

}  // namespace zarpo
