#pragma once
// Keeps a picture of the screen in 32-bit ARGB pixels up to date by drawing only the cells that look
// different from the last time: changed cells, blinking cells when the blink cycle turns, the cells
// the cursor left and reached.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/window/cell_drawing.h"
#include "platform/window/vga_fonts.h"

namespace zarpo {

struct PixelLines {
  int First = 0;  // the first pixel line drawn
  int End = 0;    // one past the last; First == End: nothing was drawn
  bool Empty() const { return First >= End; }
};

// The VGA palette as ARGB pixels.
const std::array<uint32_t, 16>& VgaArgbPalette();

class ChangedCellRenderer {
 public:
  // pixels holds at least the screen's columns of cells of cell_width (8 or 9) x (rows x face height)
  // ARGB pixels, line after line (grown to that).
  PixelLines Update(const ScreenBuffer& screen, const VgaFace& face, int cell_width, const RenderPhase& phase,
                    std::vector<uint32_t>& pixels);
  // The same in a palette of ARGB pixels (the VGA palette above).
  PixelLines Update(const ScreenBuffer& screen, const VgaFace& face, int cell_width, const RenderPhase& phase,
                    const std::array<uint32_t, 16>& palette, std::vector<uint32_t>& pixels);
  void Invalidate() { valid_ = false; }

 private:
  bool CursorAt(const CursorState& cursor, int column, int row) const {
    return cursor.Visible && cursor.Column == column && cursor.Row == row;
  }

  std::vector<Cell> drawn_;
  std::vector<TrueColour> drawn_colours_;  // the true colours drawn, where the screen has any
  std::array<uint32_t, 16> drawn_palette_{};
  CursorState drawn_cursor_{};
  RenderPhase drawn_phase_{};
  const VgaFace* drawn_face_ = nullptr;
  int drawn_rows_ = 0;
  int drawn_columns_ = 0;
  int drawn_cell_width_ = 0;
  bool valid_ = false;
};

}  // namespace zarpo
