/*
 * Brings a caller-owned ARGB pixel buffer up to date with a text screen and reports which pixel
 * lines were touched. Update compares each cell, its true colours, the cursor and the blink phase
 * with what the previous call recorded, and has DrawCell repaint the cells that differ. The
 * picture from the last call is the starting point, so the same buffer has to come back each time,
 * or Invalidate has to be called first.
 */
#include "platform/window/changed_cell_renderer.h"

#include <algorithm>

#include "platform/window/vga_palette.h"

namespace zarpo {

namespace {

const std::array<uint32_t, 16> kArgbPalette =
    PaletteAs<uint32_t>([](size_t index) { return ArgbOf(kVgaPalette[index]); });

// Whether a cell's true colours differ from those drawn.
bool ColoursChanged(const TrueColour* now, const TrueColour& drawn) {
  // A null now means the cell takes its colours from the palette, which is a change only if true
  // colours were drawn there before.
  if (now == nullptr) return drawn.Present;
  return !drawn.Present || now->Foreground != drawn.Foreground || now->Background != drawn.Background;
}

}  // namespace

const std::array<uint32_t, 16>& VgaArgbPalette() { return kArgbPalette; }

PixelLines ChangedCellRenderer::Update(const ScreenBuffer& screen, const VgaFace& face, int cell_width,
                                       const RenderPhase& phase, std::vector<uint32_t>& pixels) {
  return Update(screen, face, cell_width, phase, kArgbPalette, pixels);
}

PixelLines ChangedCellRenderer::Update(const ScreenBuffer& screen, const VgaFace& face, int cell_width,
                                       const RenderPhase& phase, const std::array<uint32_t, 16>& palette,
                                       std::vector<uint32_t>& pixels) {
  const int rows = screen.Rows();
  const int columns = screen.Columns();
  const size_t pitch = static_cast<size_t>(columns * cell_width);
  // For example, 80 columns of 9 dots and 25 rows of 16 lines give a pitch of 720 and 288000
  // pixels.
  const size_t needed = pitch * static_cast<size_t>(rows * face.Height);
  if (pixels.size() < needed) pixels.resize(needed);
  // Each of these alters pixels of cells whose contents stay equal, so comparing cells would miss
  // it. The face is compared by address: new glyphs in the same VgaFace object need Invalidate.
  if (drawn_face_ != &face || drawn_rows_ != rows || drawn_columns_ != columns || drawn_palette_ != palette || drawn_cell_width_ != cell_width || drawn_phase_.Ice != phase.Ice) {
    valid_ = false;
  }
  if (!valid_) drawn_.assign(screen.Cells().size(), Cell{});
  const bool colours_shown = screen.HasTrueColours() || !drawn_colours_.empty();
  if (!colours_shown) {
    drawn_colours_.clear();
  } else if (!valid_ || drawn_colours_.size() != screen.Cells().size()) {
    drawn_colours_.assign(screen.Cells().size(), TrueColour{});
  }
  const bool blink_turned = phase.BlinkingShown != drawn_phase_.BlinkingShown;
  const CursorState& cursor = screen.Cursor();
  const bool cursor_changed = cursor != drawn_cursor_ || phase.CursorShown != drawn_phase_.CursorShown;

  // Starts inverted so that min and max work from the first cell drawn; if none is drawn, First
  // stays above End and Empty() is true. With 16-line glyphs, a change in row 3 alone gives 32 to
  // 48.
  PixelLines lines{rows * face.Height, 0};
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const size_t index = static_cast<size_t>((row - 1) * columns + column - 1);
      const Cell& cell = screen.Cells()[index];
      const bool cursor_here = CursorAt(cursor, column, row);
      const TrueColour* colours = colours_shown ? screen.ColoursOfCell(column, row) : nullptr;
      // The cursor's old cell is repainted to erase the underline and its new cell to show it.
      const bool needs_drawing =
          !valid_ || cell != drawn_[index] || (blink_turned && (cell.Attribute & 0x80) != 0) ||
          (cursor_changed && (cursor_here || CursorAt(drawn_cursor_, column, row))) ||
          (colours_shown && ColoursChanged(colours, drawn_colours_[index]));
      if (!needs_drawing) continue;
      const int top = (row - 1) * face.Height;
      std::pair<uint32_t, uint32_t> own{};
      // True colours get full alpha here: 0xAA5500 becomes 0xFFAA5500.
      if (colours != nullptr) own = {0xFF000000u | colours->Foreground, 0xFF000000u | colours->Background};
      DrawCell(face, cell, phase, cursor_here ? &cursor : nullptr, palette,
               pixels.data() + static_cast<size_t>(top) * pitch + static_cast<size_t>((column - 1) * cell_width),
               pitch, cell_width, colours != nullptr ? &own : nullptr);
      drawn_[index] = cell;
      if (colours_shown) drawn_colours_[index] = colours != nullptr ? *colours : TrueColour{};
      lines.First = std::min(lines.First, top);
      lines.End = std::max(lines.End, top + face.Height);
    }
  }
  // Recorded only after the loop, which still needs the old cursor position.
  drawn_cursor_ = cursor;
  drawn_phase_ = phase;
  drawn_face_ = &face;
  drawn_rows_ = rows;
  drawn_palette_ = palette;
  drawn_columns_ = columns;
  drawn_cell_width_ = cell_width;
  valid_ = true;
  return lines;
}

}  // namespace zarpo
