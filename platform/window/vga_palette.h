#pragma once
// The VGA palette's colours as the window's pixels.

#include <cstdint>

#include "platform/vga_palette.h"

namespace zarpo {

// A palette colour as a 32-bit ARGB pixel (opaque).
constexpr uint32_t ArgbOf(const Rgb& colour) {
  return 0xFF000000u | static_cast<uint32_t>(colour.Red) << 16 | static_cast<uint32_t>(colour.Green) << 8 |
         colour.Blue;
}

}  // namespace zarpo
