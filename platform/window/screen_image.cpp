/*
 * Draws text cells into images that hold one palette index per pixel. There are two routes:
 * RenderScreenImage goes cell by cell through DrawCell and can show the cursor, while
 * RenderRowsImage goes pixel line by pixel line through DrawRowsLine, which merges eight dots at a
 * time with a precomputed mask. RenderShownScreen builds on the first route: it chooses the face,
 * renders, then stretches the result to the height the look asks for.
 */
#include "platform/window/screen_image.h"

#include <cstring>

#include "platform/window/picture_stretch.h"

namespace zarpo {

namespace {

// Each entry is its own index, so that DrawCell, which writes through a palette, leaves palette
// indices in the image.
const std::array<uint8_t, 16> kIndexPalette =
    PaletteAs<uint8_t>([](size_t index) { return static_cast<uint8_t>(index); });

// For each byte of glyph bits, its eight pixels as a mask of whole bytes, the leftmost first.
const std::array<uint64_t, 256> kBitMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (size_t bits = 0; bits < masks.size(); ++bits) {
    uint8_t bytes[kGlyphWidth];
    for (int x = 0; x < kGlyphWidth; ++x) bytes[x] = (bits & (0x80u >> x)) != 0 ? 0xFF : 0x00;
    // Copying from a byte array keeps the leftmost pixel at the lowest address whatever the host's
    // byte order: bits 0x81 become FF 00 00 00 00 00 00 FF in memory.
    std::memcpy(&masks[bits], bytes, sizeof bytes);
  }
  return masks;
}();

IndexedImage BlankImage(int columns, int rows, const VgaFace& face, int cell_width) {
  IndexedImage image;
  image.Width = columns * cell_width;
  image.Height = rows * face.Height;
  image.Pixels.assign(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height), 0);
  return image;
}

uint8_t* CellCorner(IndexedImage& image, int column, int row, const VgaFace& face, int cell_width) {
  // Columns and rows count from 1. With 9-dot cells, a 16-line face and an image 720 wide, column
  // 3 of row 2 starts at 16 * 720 + 18 = 11538.
  return image.Pixels.data() + static_cast<size_t>((row - 1) * face.Height) * static_cast<size_t>(image.Width) +
         static_cast<size_t>((column - 1) * cell_width);
}

}  // namespace

IndexedImage RenderScreenImage(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase,
                               int cell_width) {
  IndexedImage image = BlankImage(screen.Columns(), screen.Rows(), face, cell_width);
  const CursorState& cursor = screen.Cursor();
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen.Columns(); ++column) {
      const bool cursor_here = cursor.Visible && cursor.Column == column && cursor.Row == row;
      DrawCell(face, screen.At(column, row), phase, cursor_here ? &cursor : nullptr, kIndexPalette,
               CellCorner(image, column, row, face, cell_width), static_cast<size_t>(image.Width), cell_width);
    }
  }
  return image;
}

// Eight dots of a cell at once from the glyph's mask; in 9-dot cells the 9th dot after them.
void DrawRowsLine(const CellRowSource& row_at, int columns, int y, const VgaFace& face, const RenderPhase& phase,
                  uint8_t* pixels, int cell_width) {
  const Cell* cells = row_at(static_cast<size_t>(y / face.Height));
  const int line = y % face.Height;
  const bool nine_dots = cell_width > kGlyphWidth;
  const bool two_fonts = face.Glyphs > 256;
  constexpr uint64_t kEveryByte = 0x0101010101010101ull;
  for (int column = 0; column < columns; ++column, pixels += cell_width) {
    const Cell& cell = cells[column];
    const CellColours colours = ColoursOf(cell.Attribute, phase, two_fonts);
    const uint8_t bits = GlyphOfCell(face, cell)[line];
    const uint64_t mask = kBitMasks[bits];
    // The multiplication repeats a colour in all eight bytes, and the mask then picks one of the
    // two for each dot. Foreground 7 on background 1 with bits 0x80 gives 07 followed by seven 01
    // bytes.
    const uint64_t eight = ((colours.Foreground * kEveryByte) & mask) | ((colours.Background * kEveryByte) & ~mask);
    // In 9-dot cells the target moves on by 9 bytes and is often unaligned, so the eight bytes are
    // copied rather than stored through a uint64_t pointer.
    std::memcpy(pixels, &eight, sizeof eight);
    if (nine_dots) {
      // Bit 0 is the glyph's eighth dot. It is carried on only for the characters that
      // RepeatsEighthDot accepts; others get a background gap.
      pixels[kGlyphWidth] =
          RepeatsEighthDot(cell.Character) && (bits & 1) != 0 ? colours.Foreground : colours.Background;
    }
  }
}

IndexedImage RenderRowsImage(const std::vector<CellRow>& rows, const VgaFace& face, const RenderPhase& phase,
                             int cell_width) {
  IndexedImage image = BlankImage(kScreenColumns, static_cast<int>(rows.size()), face, cell_width);
  // Holds rows by reference, so it must not be kept beyond this call.
  const CellRowSource row_at = [&rows](size_t index) { return rows[index].data(); };
  for (int y = 0; y < image.Height; ++y) {
    DrawRowsLine(row_at, kScreenColumns, y, face, phase,
                 image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width), cell_width);
  }
  return image;
}

IndexedImage StretchImage(const IndexedImage& image, int shown_lines) {
  // Lines are only ever added: an image of 400 lines asked for at 300 comes back unchanged at 400.
  if (shown_lines <= image.Height) return image;
  IndexedImage shown;
  shown.Width = image.Width;
  shown.Height = shown_lines;
  shown.Pixels.resize(static_cast<size_t>(shown.Width) * static_cast<size_t>(shown_lines));
  StretchPictureLines(image.Pixels.data(), image.Height, shown.Pixels.data(), shown_lines,
                      static_cast<size_t>(image.Width), 0, image.Height);
  return shown;
}

IndexedImage RenderShownScreen(const ScreenBuffer& screen, const VgaFonts& fonts, const FileLook& look,
                               const RenderPhase& phase) {
  // The file's own font wins only when it is sound; otherwise the face is chosen by row count and
  // code page. The stretch comes after rendering because it depends on the image's height.
  if (look.Font && look.Font->IsSound()) {
    const IndexedImage image = RenderScreenImage(screen, FaceOfFileFont(*look.Font), phase, look.LetterSpacing);
    return StretchImage(image, ShownScreenLines(image.Height, look));
  }
  const IndexedImage image =
      RenderScreenImage(screen, fonts.ForRows(screen.Rows(), look.CodePage), phase, look.LetterSpacing);
  return StretchImage(image, ShownScreenLines(image.Height, look));
}

}  // namespace zarpo
