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

class ChangedCellRenderer {
 public:
  // pixels holds at least the screen's columns of cells of cell_width (8 or 9) x (rows x face height)
  // ARGB pixels, line after line (grown to that).
  PixelLines Update(const ScreenBuffer& screen, const VgaFace& face, int cell_width, const RenderPhase& phase,
                    std::vector<uint32_t>& pixels);
  void Invalidate() { valid_ = false; }

 private:
  bool CursorAt(const CursorState& cursor, int column, int row) const {
    return cursor.Visible && cursor.Column == column && cursor.Row == row;
  }

  std::vector<Cell> drawn_;
  CursorState drawn_cursor_{};
  RenderPhase drawn_phase_{};
  const VgaFace* drawn_face_ = nullptr;
  int drawn_rows_ = 0;
  int drawn_columns_ = 0;
  int drawn_cell_width_ = 0;
  bool valid_ = false;
};

}  // namespace zarpo
