/*
 * Looks up box characters by style number and draws a rectangle's outline with them, clipping cell
 * by cell so that a box partly off the screen still shows the rest.
 */
#include "platform/frames.h"

namespace zarpo {

namespace {

// The style is the row's index, and each row follows the field order of FrameCharacters: style 3
// has 205 across and 179 at the sides.
constexpr FrameCharacters kFrameStyles[] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {218, 196, 191, 179, 192, 217},
    {201, 205, 187, 186, 200, 188},
    {213, 205, 184, 179, 212, 190},
    {214, 196, 183, 186, 211, 189},
};

}  // namespace

bool FrameOfStyle(int style, FrameCharacters& frame) {
  if (style < 0 || style > 4) return false;
  frame = kFrameStyles[style];
  return true;
}

void DrawFrameOn(ScreenBuffer& screen, int left, int top, int right, int bottom, uint8_t attribute,
                 const FrameCharacters& frame) {
  // A box needs two columns and two rows; a smaller one leaves the screen untouched.
  if (left >= right || top >= bottom) return;
  const auto put = [&](int column, int row, uint8_t character) {
    if (column >= 1 && column <= screen.Columns() && row >= 1 && row <= screen.Rows()) {
      screen.Put(column, row, character, attribute);
    }
  };
  for (int column = left + 1; column < right; ++column) {
    put(column, top, frame.Across);
    put(column, bottom, frame.Across);
  }
  for (int row = top + 1; row < bottom; ++row) {
    put(left, row, frame.Side);
    put(right, row, frame.Side);
  }
  put(left, top, frame.TopLeft);
  put(right, top, frame.TopRight);
  put(left, bottom, frame.BottomLeft);
  put(right, bottom, frame.BottomRight);
  screen.Touch();
}

}  // namespace zarpo
