#pragma once
// Pictures of the PC text screen made offscreen: the whole screen as the card shows it at one moment,
// or rows of cells one after another (a picture longer than the screen), as images of palette indices.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/window/cell_drawing.h"
#include "platform/window/vga_fonts.h"

namespace zarpo {

struct IndexedImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // palette indices, line after line
  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)]; }
};

// The screen's rows in the face, cells cell_width (8 or 9) dots wide, with the cursor where it is visible.
IndexedImage RenderScreenImage(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase,
                               int cell_width = kGlyphWidth);

// Rows of cells of the usual width one below the other, without a cursor.
IndexedImage RenderRowsImage(const std::vector<CellRow>& rows, const VgaFace& face, const RenderPhase& phase,
                             int cell_width = kGlyphWidth);

// Draws pixel line y of rows of cells one below the other, without a cursor, into pixels (a line
// of columns * cell_width palette indices); row_at(index) gives the columns cells of a row.
using CellRowSource = std::function<const Cell*(size_t index)>;
void DrawRowsLine(const CellRowSource& row_at, int columns, int y, const VgaFace& face, const RenderPhase& phase,
                  uint8_t* pixels, int cell_width = kGlyphWidth);

// The image with its lines spread evenly over shown_lines (at least its height).
IndexedImage StretchImage(const IndexedImage& image, int shown_lines);

// The screen as the window shows it at scale 1: in the file's look (its face or its own font, its
// cells' width, the stretch of its aspect); its palette is the look's too. True colours are left out.
IndexedImage RenderShownScreen(const ScreenBuffer& screen, const VgaFonts& fonts, const FileLook& look,
                               const RenderPhase& phase);

}  // namespace zarpo
