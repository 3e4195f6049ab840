#include "platform/window/screen_image.h"

#include "platform/window/picture_stretch.h"

namespace zarpo {

namespace {

const std::array<uint8_t, 16> kIndexPalette =
    PaletteAs<uint8_t>([](size_t index) { return static_cast<uint8_t>(index); });

IndexedImage BlankImage(int rows, const VgaFace& face, int cell_width) {
  IndexedImage image;
  image.Width = kScreenColumns * cell_width;
  image.Height = rows * face.Height;
  image.Pixels.assign(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height), 0);
  return image;
}

uint8_t* CellCorner(IndexedImage& image, int column, int row, const VgaFace& face, int cell_width) {
  return image.Pixels.data() + static_cast<size_t>((row - 1) * face.Height) * static_cast<size_t>(image.Width) +
         static_cast<size_t>((column - 1) * cell_width);
}

}  // namespace

IndexedImage RenderScreenImage(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase,
                               int cell_width) {
  IndexedImage image = BlankImage(screen.Rows(), face, cell_width);
  const CursorState& cursor = screen.Cursor();
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const bool cursor_here = cursor.Visible && cursor.Column == column && cursor.Row == row;
      DrawCell(face, screen.At(column, row), phase, cursor_here ? &cursor : nullptr, kIndexPalette,
               CellCorner(image, column, row, face, cell_width), static_cast<size_t>(image.Width), cell_width);
    }
  }
  return image;
}

IndexedImage RenderRowsImage(const std::vector<CellRow>& rows, const VgaFace& face, const RenderPhase& phase,
                             int cell_width) {
  IndexedImage image = BlankImage(static_cast<int>(rows.size()), face, cell_width);
  for (size_t row = 0; row < rows.size(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      DrawCell(face, rows[row][static_cast<size_t>(column - 1)], phase, nullptr, kIndexPalette,
               CellCorner(image, column, static_cast<int>(row) + 1, face, cell_width),
               static_cast<size_t>(image.Width), cell_width);
    }
  }
  return image;
}

IndexedImage StretchImage(const IndexedImage& image, int shown_lines) {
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
  const IndexedImage image =
      RenderScreenImage(screen, fonts.ForRows(screen.Rows(), look.CodePage), phase, look.LetterSpacing);
  return StretchImage(image, ShownScreenLines(image.Height, look));
}

}  // namespace zarpo
