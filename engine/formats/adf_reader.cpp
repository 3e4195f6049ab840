// ArtWorx: a version byte, a palette of 64 6-bit RGB entries (the EGA's 64 colours), a font of 256
// glyphs 16 lines high, then 80-column cells, shown in iCE colours. The 16 text colours are the
// palette's entries 0-5, 20, 7 and 56-63, as an EGA card's default registers pick them.

#include <algorithm>

#include "engine/formats/cell_picture.h"
#include "engine/formats/cell_reading.h"

namespace zarpo {

namespace {

constexpr size_t kPaletteAt = 1;
constexpr size_t kPaletteEntries = 64;
constexpr size_t kFontAt = kPaletteAt + kPaletteEntries * 3;
constexpr int kFontHeight = 16;
constexpr size_t kCellsAt = kFontAt + 256 * kFontHeight;
constexpr int kColumns = 80;
constexpr std::array<uint8_t, 16> kTextColourEntries = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

CellPictureRead ReadAdfPicture(std::string_view bytes) {
  CellPictureRead read;
  CellPicture& picture = read.Picture;
  picture.Width = kColumns;
  picture.Ice = true;
  if (bytes.size() < kFontAt) {
    picture.CutShort = true;
    return read;
  }
  std::array<Rgb, 16> palette{};
  for (size_t colour = 0; colour < palette.size(); ++colour) {
    palette[colour] = RgbOfSixBits(reinterpret_cast<const uint8_t*>(bytes.data() + kPaletteAt + kTextColourEntries[colour] * 3));
  }
  picture.Palette = palette;
  if (!TakeFont(bytes, kFontAt, kFontHeight, 256, picture)) {
    picture.CutShort = true;
    return read;
  }
  const std::string_view cells = bytes.substr(kCellsAt);
  TakeCellPairs(cells, kMaxPictureCells, picture);
  if (cells.size() % 2 != 0) picture.CutShort = true;
  picture.DeclaredHeight = picture.FilledRows();
  return read;
}

}  // namespace zarpo
