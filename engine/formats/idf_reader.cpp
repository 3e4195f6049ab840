// iCE Draw: a 12-byte header (4, "1.4", then the picture's left, top, right and bottom bounds as
// 16-bit numbers), the cells as (character, attribute) pairs where the pair (1, 0) starts a run (a
// 16-bit count, then the pair to repeat), then a font of 256 glyphs 16 lines high and a palette of 16
// 6-bit RGB entries at the file's end. Shown in iCE colours; the rows are as many as the cells fill.

#include <algorithm>

#include "engine/formats/cell_picture.h"
#include "engine/formats/cell_reading.h"

namespace zarpo {

namespace {

constexpr size_t kHeaderBytes = 12;
constexpr int kFontHeight = 16;
constexpr size_t kFontBytes = 256 * kFontHeight;
constexpr size_t kPaletteBytes = 48;

void TakeRunLengthCells(std::string_view cells, CellPicture& picture) {
  std::vector<Cell>& out = picture.Cells;
  size_t at = 0;
  const auto byte = [&cells](size_t index) { return static_cast<uint8_t>(cells[index]); };
  while (at + 2 <= cells.size()) {
    if (out.size() >= kMaxPictureCells) {
      picture.TooLarge = true;
      return;
    }
    const Cell pair{byte(at), byte(at + 1)};
    at += 2;
    if (pair.Character != 1 || pair.Attribute != 0) {
      out.push_back(pair);
      continue;
    }
    if (cells.size() - at < 4) {
      picture.CutShort = true;  // a run cut by the end
      return;
    }
    const size_t count = Word(cells, at);
    const Cell repeated{byte(at + 2), byte(at + 3)};
    at += 4;
    const size_t room = kMaxPictureCells - out.size();
    if (count > room) picture.TooLarge = true;
    out.insert(out.end(), std::min(count, room), repeated);
  }
  if (at < cells.size()) picture.CutShort = true;
}

}  // namespace

CellPictureRead ReadIdfPicture(std::string_view bytes) {
  CellPictureRead read;
  CellPicture& picture = read.Picture;
  picture.Ice = true;
  if (bytes.size() < kHeaderBytes) {
    picture.CutShort = true;
    picture.Width = 0;
    return read;
  }
  const int left = Word(bytes, 4);
  const int right = Word(bytes, 8);
  if (right < left) {
    read.Refusal = "header's right bound " + std::to_string(right) + " is left of its left bound " + std::to_string(left);
    return read;
  }
  const int width = right - left + 1;
  if (width > kMaxPictureColumns) {
    read.Refusal = ColumnsRefusal(width);
    return read;
  }
  picture.Width = width;
  std::string_view cells = bytes.substr(kHeaderBytes);
  if (cells.size() >= kFontBytes + kPaletteBytes) {
    const size_t font_at = bytes.size() - kFontBytes - kPaletteBytes;
    TakeFont(bytes, font_at, kFontHeight, 256, picture);
    std::array<Rgb, 16> palette{};
    for (size_t colour = 0; colour < palette.size(); ++colour) {
      palette[colour] = RgbOfSixBits(reinterpret_cast<const uint8_t*>(bytes.data() + font_at + kFontBytes + colour * 3));
    }
    picture.Palette = palette;
    cells.remove_suffix(kFontBytes + kPaletteBytes);
  } else {
    picture.CutShort = true;  // no room for its font and palette: the cells are all there is
  }
  TakeRunLengthCells(cells, picture);
  picture.DeclaredHeight = picture.FilledRows();
  return read;
}

}  // namespace zarpo
