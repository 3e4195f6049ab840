#pragma once
// Box frames of the PC character set, as both screen toolkits draw them.

#include <cstdint>

#include "platform/screen.h"

namespace zarpo {

struct FrameCharacters {
  uint8_t TopLeft, Across, TopRight, Side, BottomLeft, BottomRight;
};

// Styles 0 blank, 1 single line, 2 double line, 3 double across with single sides, 4 single across
// with double sides; nothing for any other style.
bool FrameOfStyle(int style, FrameCharacters& frame);

// The outline of the rectangle in one attribute; cells off the screen are left out.
void DrawFrameOn(ScreenBuffer& screen, int left, int top, int right, int bottom, uint8_t attribute,
                 const FrameCharacters& frame);

}  // namespace zarpo
