#pragma once
// A picture of text-screen cells as a file stores it (BIN, XBin, ArtWorx, iCE Draw, TundraDraw),
// decoded into one record: its width, the height it declares, its cells row after row, and what it
// brings of its own (a palette, a font, 24-bit colours per cell). Nothing in a file is trusted: a
// header that claims more than kMaxPictureColumns columns or kMaxDeclaredRows rows, a font of a height
// outside 1-32, or a compressed run past the picture's end is refused; a file that ends early gives
// the cells it holds and says it was cut short. What the record holds grows with what was read,
// never with what a header claims.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/vga_palette.h"

namespace zarpo {

constexpr int kMaxPictureColumns = 2048;
constexpr int kMaxDeclaredRows = 1'000'000;
// The most cells decoded from one file (32 MiB of cells: 160 columns by 100,000 rows); a picture
// with more shows its first ones.
constexpr size_t kMaxPictureCells = 16ull * 1024 * 1024;
constexpr int kMaxFontHeight = 32;
constexpr int kDefaultBinColumns = 160;

// A font of the file's own: glyphs 8 dots wide, Height lines each, one byte a line (the leftmost
// dot in the high bit), glyph after glyph.
struct PictureFont {
  int Height = 16;
  int Glyphs = 256;  // 256, or 512 (the attribute's bit 3 picks the second 256)
  std::vector<uint8_t> Bits;
};

// The two 24-bit colours of a cell that carries them.
struct TrueColours {
  Rgb Foreground;
  Rgb Background;
};

struct CellPicture {
  int Width = 80;
  int DeclaredHeight = 0;   // rows; at least the rows that Cells fills
  std::vector<Cell> Cells;  // row after row; the last row may be partial when the file was cut
  std::optional<std::array<Rgb, 16>> Palette;
  std::optional<PictureFont> Font;
  std::vector<TrueColours> Colours;  // empty, or one for every cell
  bool Ice = false;                  // the blink bit is a bright background
  bool CutShort = false;             // the file ended before its picture did
  bool TooLarge = false;             // more cells than are kept: the picture shows its first ones

  int FilledRows() const { return Width == 0 ? 0 : static_cast<int>((Cells.size() + Width - 1) / Width); }
};

struct CellPictureRead {
  CellPicture Picture;
  std::string Refusal;  // not empty: the file cannot be shown, and why ("header claims 4000 columns")
  bool Refused() const { return !Refusal.empty(); }
};

// A palette entry of 6-bit values (0-63) as 8-bit ones: v becomes (v << 2) | (v >> 4).
inline uint8_t EightBitOf(uint8_t six_bits) {
  const uint8_t v = six_bits & 0x3F;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}
Rgb RgbOfSixBits(const uint8_t* red_green_blue);

// The readers, on the bytes of a file up to its SAUCE record.
// BIN: width columns (from the record, else 160); ice from the record.
CellPictureRead ReadBinPicture(std::string_view bytes, int width, bool ice);
CellPictureRead ReadXBinPicture(std::string_view bytes);
CellPictureRead ReadAdfPicture(std::string_view bytes);
CellPictureRead ReadIdfPicture(std::string_view bytes);
CellPictureRead ReadTundraPicture(std::string_view bytes);

}  // namespace zarpo
