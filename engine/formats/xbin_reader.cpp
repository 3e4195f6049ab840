// XBin: an 11-byte header ("XBIN", Ctrl-Z, width, height, font height, flags), then a palette of 16
// 6-bit RGB entries when flagged, a font of 256 or 512 glyphs when flagged, then the cells: plain
// pairs, or runs when compressed. A run's byte holds its kind in its two high bits (00 pairs, 01 one
// character with an attribute each, 10 one attribute with a character each, 11 one pair repeated)
// and its length less one in the other six.

#include <algorithm>

#include "engine/formats/cell_picture.h"
#include "engine/formats/cell_reading.h"

namespace zarpo {

namespace {

constexpr size_t kHeaderBytes = 11;
constexpr size_t kPaletteBytes = 48;
constexpr uint8_t kPaletteFlag = 1, kFontFlag = 2, kCompressedFlag = 4, kNonBlinkFlag = 8, kWideFontFlag = 16;

enum class RunKind { Pairs = 0, OneCharacter = 1, OneAttribute = 2, OnePair = 3 };

// The compressed cells from at; false when a run goes past the picture's last cell.
bool TakeCompressedCells(std::string_view bytes, size_t at, size_t cells, CellPicture& picture) {
  std::vector<Cell>& out = picture.Cells;
  // A run of three bytes gives at most 64 cells: room for what the bytes can give, never more.
  const size_t left_bytes = bytes.size() > at ? bytes.size() - at : 0;
  out.assign(std::min(cells, left_bytes / 3 * 64 + 64), Cell{});
  Cell* const cell_data = out.data();
  size_t filled = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  bool whole_picture = true;
  while (filled < cells) {
    if (at >= size) {
      picture.CutShort = true;
      break;
    }
    const uint8_t head = data[at++];
    const auto kind = static_cast<RunKind>(head >> 6);
    const size_t length = (head & 0x3F) + 1u;
    if (length > cells - filled) {
      whole_picture = false;
      break;
    }
    const size_t run_bytes = kind == RunKind::Pairs ? 2 * length : kind == RunKind::OnePair ? 2 : 1 + length;
    const size_t left = size - at;
    // A run cut by the file's end gives the cells its bytes hold.
    const size_t whole = run_bytes <= left ? length
                         : kind == RunKind::Pairs ? left / 2
                         : kind == RunKind::OnePair ? 0
                                                    : (left > 1 ? left - 1 : 0);
    Cell* into = cell_data + filled;
    const uint8_t* run = data + at;
    switch (kind) {
      case RunKind::Pairs:
        for (size_t n = 0; n < whole; ++n) into[n] = Cell{run[2 * n], run[2 * n + 1]};
        break;
      case RunKind::OneCharacter:
        for (size_t n = 0; n < whole; ++n) into[n] = Cell{run[0], run[1 + n]};
        break;
      case RunKind::OneAttribute:
        for (size_t n = 0; n < whole; ++n) into[n] = Cell{run[1 + n], run[0]};
        break;
      case RunKind::OnePair:
        if (whole > 0) std::fill_n(into, whole, Cell{run[0], run[1]});
        break;
    }
    filled += whole;
    if (whole < length) {
      picture.CutShort = true;
      break;
    }
    at += run_bytes;
  }
  out.resize(filled);
  return whole_picture;
}

}  // namespace

CellPictureRead ReadXBinPicture(std::string_view bytes) {
  CellPictureRead read;
  CellPicture& picture = read.Picture;
  if (bytes.size() < kHeaderBytes || !bytes.starts_with(std::string_view("XBIN\x1A", 5))) {
    if (!bytes.starts_with(std::string_view("XBIN\x1A", 5).substr(0, std::min<size_t>(bytes.size(), 5)))) {
      read.Refusal = "not an XBin file";
    } else {
      picture.CutShort = true;  // cut inside its header: nothing to show
      picture.Width = 0;
    }
    return read;
  }
  const int width = Word(bytes, 5);
  const int height = Word(bytes, 7);
  const int font_height = static_cast<uint8_t>(bytes[9]);
  const auto flags = static_cast<uint8_t>(bytes[10]);
  if (width > kMaxPictureColumns) {
    read.Refusal = ColumnsRefusal(width);
    return read;
  }
  if (font_height == 0 || font_height > kMaxFontHeight) {
    read.Refusal = "header claims a font " + std::to_string(font_height) + " lines high (1 to 32)";
    return read;
  }
  picture.Width = width;
  picture.DeclaredHeight = height;
  picture.Ice = (flags & kNonBlinkFlag) != 0;
  size_t at = kHeaderBytes;
  if ((flags & kPaletteFlag) != 0) {
    if (bytes.size() - at < kPaletteBytes) {
      picture.CutShort = true;
      return read;
    }
    std::array<Rgb, 16> palette{};
    for (size_t entry = 0; entry < palette.size(); ++entry) {
      palette[entry] = RgbOfSixBits(reinterpret_cast<const uint8_t*>(bytes.data() + at + entry * 3));
    }
    picture.Palette = palette;
    at += kPaletteBytes;
  }
  if ((flags & kFontFlag) != 0) {
    const int glyphs = (flags & kWideFontFlag) != 0 ? 512 : 256;
    if (!TakeFont(bytes, at, font_height, glyphs, picture)) {
      picture.CutShort = true;
      return read;
    }
    at += static_cast<size_t>(font_height) * static_cast<size_t>(glyphs);
  }
  if (width == 0 || height == 0) return read;
  const size_t cells = std::min(static_cast<size_t>(width) * static_cast<size_t>(height), kMaxPictureCells);
  if ((flags & kCompressedFlag) != 0) {
    if (!TakeCompressedCells(bytes, at, cells, picture)) {
      read.Refusal = "compressed cells run past the picture's end";
      read.Picture.Cells = {};
    }
  } else {
    const std::string_view pairs = bytes.substr(at, 2 * cells);
    TakeCellPairs(pairs, cells, picture);
    if (pairs.size() < 2 * cells) picture.CutShort = true;
  }
  if (static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxPictureCells) picture.TooLarge = true;
  return read;
}

}  // namespace zarpo
