// TundraDraw: a 9-byte header (24, "TUNDRA24"), then characters in the current 24-bit colours on an
// 80-column page, each row wrapping into the next. Four bytes are codes: 1 and two 32-bit big-endian
// numbers moves to a row and a column (both counted from 0, the row first); 2 and a character and a
// colour (0, red, green, blue) draws the character in that foreground from then on; 4 the same with
// a background; 6 a character, a foreground and a background. Every other byte is a character.

#include <algorithm>

#include "engine/formats/cell_picture.h"
#include "engine/formats/cell_reading.h"

namespace zarpo {

namespace {

constexpr size_t kHeaderBytes = 9;
constexpr int kColumns = 80;
constexpr uint8_t kMove = 1, kForeground = 2, kBackground = 4, kBothColours = 6;
// The cells of a picture that may move anywhere: every cell carries 8 bytes.
constexpr size_t kMaxTundraCells = 4ull * 1024 * 1024;

uint32_t BigEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

Rgb ColourAt(std::string_view bytes, size_t at) {
  return Rgb{static_cast<uint8_t>(bytes[at + 1]), static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 3])};
}

class TundraPage {
 public:
  explicit TundraPage(CellPicture& picture) : picture_(picture) {}

  // False when the page would grow past its limit.
  bool Draw(uint8_t character) {
    const size_t at = static_cast<size_t>(row_) * kColumns + static_cast<size_t>(column_);
    if (!Reach(at)) return false;
    picture_.Cells[at] = Cell{character, attribute_};
    picture_.Colours[at] = colours_;
    if (++column_ == kColumns) {
      column_ = 0;
      ++row_;
    }
    return true;
  }
  void MoveTo(uint32_t row, uint32_t column) {
    row_ = row;
    column_ = static_cast<int>(std::min<uint32_t>(column, kColumns - 1));
  }
  void SetForeground(const Rgb& colour) {
    colours_.Foreground = colour;
    // The nearest VGA colours, as a screen of attributes shows the cell: 16 foregrounds, 8 backgrounds.
    attribute_ = static_cast<uint8_t>((attribute_ & 0xF0) | NearestVgaColour(RgbValue(colour)));
  }
  void SetBackground(const Rgb& colour) {
    colours_.Background = colour;
    attribute_ = static_cast<uint8_t>((attribute_ & 0x0F) | NearestVgaColour(RgbValue(colour), 8) << 4);
  }
  uint64_t Row() const { return row_; }

 private:
  bool Reach(size_t at) {
    if (at < picture_.Cells.size()) return true;
    if (at >= kMaxTundraCells) return false;
    const size_t rows_end = (at / kColumns + 1) * kColumns;
    picture_.Cells.resize(rows_end, Cell{' ', 7});
    picture_.Colours.resize(rows_end, TrueColours{kVgaPalette[7], kVgaPalette[0]});
    return true;
  }

  CellPicture& picture_;
  uint64_t row_ = 0;
  int column_ = 0;
  // Light grey on black until the file chooses.
  TrueColours colours_{kVgaPalette[7], kVgaPalette[0]};
  uint8_t attribute_ = 7;
};

}  // namespace

CellPictureRead ReadTundraPicture(std::string_view bytes) {
  CellPictureRead read;
  CellPicture& picture = read.Picture;
  picture.Width = kColumns;
  if (!bytes.starts_with(std::string_view("\x18TUNDRA24").substr(0, std::min(bytes.size(), kHeaderBytes)))) {
    read.Refusal = "not a TundraDraw file";
    return read;
  }
  TundraPage page(picture);
  size_t at = kHeaderBytes;
  bool whole = bytes.size() >= kHeaderBytes;
  while (whole && at < bytes.size()) {
    const auto code = static_cast<uint8_t>(bytes[at]);
    const size_t left = bytes.size() - at - 1;
    size_t needs = 0;
    if (code == kMove) needs = 8;
    else if (code == kForeground || code == kBackground) needs = 5;
    else if (code == kBothColours) needs = 9;
    if (left < needs) {
      whole = false;
      break;
    }
    bool drawn = true;
    switch (code) {
      case kMove: {
        const uint32_t row = BigEndian(bytes, at + 1);
        // A position may leave rows blank, never more of them than the file has bytes.
        if (row >= static_cast<uint32_t>(kMaxDeclaredRows) || row > bytes.size()) {
          read.Refusal = "a position at row " + std::to_string(row) +
                         (row >= static_cast<uint32_t>(kMaxDeclaredRows)
                              ? " (at most " + std::to_string(kMaxDeclaredRows) + " rows)"
                              : ", more rows than the file has bytes");
          read.Picture.Cells = {};
          read.Picture.Colours = {};
          return read;
        }
        page.MoveTo(row, BigEndian(bytes, at + 5));
        break;
      }
      case kForeground:
        page.SetForeground(ColourAt(bytes, at + 2));
        drawn = page.Draw(static_cast<uint8_t>(bytes[at + 1]));
        break;
      case kBackground:
        page.SetBackground(ColourAt(bytes, at + 2));
        drawn = page.Draw(static_cast<uint8_t>(bytes[at + 1]));
        break;
      case kBothColours:
        page.SetForeground(ColourAt(bytes, at + 2));
        page.SetBackground(ColourAt(bytes, at + 6));
        drawn = page.Draw(static_cast<uint8_t>(bytes[at + 1]));
        break;
      default:
        drawn = page.Draw(code);
        break;
    }
    if (!drawn) {
      picture.TooLarge = true;
      break;
    }
    at += 1 + needs;
  }
  if (!whole) picture.CutShort = true;
  picture.DeclaredHeight = picture.FilledRows();
  return read;
}

}  // namespace zarpo
