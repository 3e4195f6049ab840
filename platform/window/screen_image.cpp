#include "platform/window/screen_image.h"

namespace zarpo {

namespace {

const std::array<uint8_t, 16> kIndexPalette =
    PaletteAs<uint8_t>([](size_t index) { return static_cast<uint8_t>(index); });

IndexedImage BlankImage(int rows, const VgaFace& face) {
  IndexedImage image;
  image.Width = kScreenColumns * kGlyphWidth;
  image.Height = rows * face.Height;
  image.Pixels.assign(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height), 0);
  return image;
}

uint8_t* CellCorner(IndexedImage& image, int column, int row, const VgaFace& face) {
  return image.Pixels.data() + static_cast<size_t>((row - 1) * face.Height) * static_cast<size_t>(image.Width) +
         static_cast<size_t>((column - 1) * kGlyphWidth);
}

}  // namespace

IndexedImage RenderScreenImage(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase) {
  IndexedImage image = BlankImage(screen.Rows(), face);
  const CursorState& cursor = screen.Cursor();
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const bool cursor_here = cursor.Visible && cursor.Column == column && cursor.Row == row;
      DrawCell(face, screen.At(column, row), phase, cursor_here ? &cursor : nullptr, kIndexPalette,
               CellCorner(image, column, row, face), static_cast<size_t>(image.Width));
    }
  }
  return image;
}

IndexedImage RenderRowsImage(const std::vector<CellRow>& rows, const VgaFace& face, const RenderPhase& phase) {
  IndexedImage image = BlankImage(static_cast<int>(rows.size()), face);
  for (size_t row = 0; row < rows.size(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      DrawCell(face, rows[row][static_cast<size_t>(column - 1)], phase, nullptr, kIndexPalette,
               CellCorner(image, column, static_cast<int>(row) + 1, face), static_cast<size_t>(image.Width));
    }
  }
  return image;
}

}  // namespace zarpo
