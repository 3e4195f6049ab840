// The PNG picture of a file of each format, made in the test byte for byte (with its palette and
// font where the format has them), against a picture drawn here from its cells, pixel for pixel; and
// beside ansilove's PNG of the same file, cell for cell, where ansilove is installed. The reports of
// files that cannot be shown whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include <fcntl.h>

#include "format_bytes.h"
#include "pack_maker.h"
#include "platform/window/vga_fonts.h"
#include "programs/quick/png_run.h"
#include "programs/quick/quick_viewer.h"
#include "sauce_bytes.h"
#include "png_reading.h"
#include "test_support.h"

namespace zarpo {
namespace {

bool Same(const Rgb& a, const Rgb& b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

// A picture as the test expects it: its cells, and how each is drawn.
struct Expected {
  int Width = 80;
  std::vector<Cell> Cells;               // Width a row
  std::string FontBits;                  // empty: the VGA font
  int FontHeight = 16;
  bool WideFont = false;                 // 512 glyphs: bit 3 picks the second 256, 8 foregrounds
  std::array<Rgb, 16> Palette = kVgaPalette;
  bool Ice = false;
  std::vector<std::pair<Rgb, Rgb>> Colours;  // a cell's own 24-bit foreground and background
  int Rows() const { return static_cast<int>((Cells.size() + static_cast<size_t>(Width) - 1) / static_cast<size_t>(Width)); }
};

// The dot at (x, y) of the cell picture, drawn from its cells.
Rgb ExpectedDot(const Expected& expected, const VgaFace& vga, int x, int y) {
  const int column = x / kGlyphWidth, row = y / expected.FontHeight;
  const size_t index = static_cast<size_t>(row) * static_cast<size_t>(expected.Width) + static_cast<size_t>(column);
  if (index >= expected.Cells.size()) return kVgaPalette[0];
  const Cell cell = expected.Cells[index];
  const int line = y % expected.FontHeight;
  uint8_t bits = 0;
  if (expected.FontBits.empty()) {
    bits = vga.Glyph(cell.Character)[line];
  } else {
    const int glyph = cell.Character + (expected.WideFont && (cell.Attribute & 8) != 0 ? 256 : 0);
    bits = static_cast<uint8_t>(expected.FontBits[static_cast<size_t>(glyph * expected.FontHeight + line)]);
  }
  const bool lit = (bits & (0x80 >> (x % kGlyphWidth))) != 0;
  if (!expected.Colours.empty()) return lit ? expected.Colours[index].first : expected.Colours[index].second;
  const int foreground = cell.Attribute & (expected.WideFont ? 7 : 15);
  const int background = (cell.Attribute >> 4) & (expected.Ice ? 15 : 7);
  return expected.Palette[static_cast<size_t>(lit ? foreground : background)];
}

bool HaveConsoleData() {
  return access((std::string(kConsoleFontDirectory) + "/default8x16.psf.gz").c_str(), R_OK) == 0;
}

bool HaveAnsilove() { return std::system("command -v ansilove >/dev/null 2>&1") == 0; }

struct FormatCase {
  const char* Name;  // the file's name: its extension tells the format
  std::string Bytes;
  Expected Picture;
  std::string AnsiloveOptions;
  // The cells where ansilove draws otherwise on purpose (none: it agrees on every cell).
  std::function<bool(const Cell&)> AnsiloveDiffers;
};

std::vector<Cell> Blocks(size_t count, bool blink_bit) {
  // Glyphs that every VGA font draws alike: blank, full, lower, upper, left and right halves.
  constexpr uint8_t kBlocks[] = {' ', 219, 220, 223, 221, 222};
  std::vector<Cell> cells;
  for (size_t at = 0; at < count; ++at) {
    uint8_t attribute = static_cast<uint8_t>(at * 7 + at / 6);
    if (!blink_bit) attribute &= 0x7F;
    cells.push_back(Cell{kBlocks[at % 6], attribute});
  }
  return cells;
}

// Every glyph but 1, which ansilove takes for the start of an iCE Draw run whatever its attribute
// (here only the pair (1, 0) starts one).
std::vector<Cell> Glyphs(size_t count) {
  std::vector<Cell> cells;
  for (size_t at = 0; at < count; ++at) {
    const auto character = static_cast<uint8_t>(at * 13 + 1);
    cells.push_back(Cell{character == 1 ? uint8_t{2} : character, static_cast<uint8_t>(at * 7 + 3)});
  }
  return cells;
}

std::vector<FormatCase> Cases() {
  std::vector<FormatCase> cases;
  const auto palette = TestPalette();
  std::array<Rgb, 16> eight_bit{};
  for (size_t entry = 0; entry < 16; ++entry) eight_bit[entry] = EightBitRgb(palette[entry]);
  {
    // BIN without a record: 160 columns; the blink bit blinks, so the cells here have none.
    FormatCase c{"wide.bin", "", {}, "", {}};
    c.Picture.Width = 160;
    c.Picture.Cells = Blocks(160 * 3, false);
    c.Bytes = CellBytes(c.Picture.Cells);
    cases.push_back(c);
  }
  {
    // BIN 80 columns wide by its BinaryText record, in iCE colours as the record asks. (ansilove
    // reads the width from the record's first type information and takes iCE colours from -i.)
    FormatCase c{"ice.bin", "", {}, "-S -i", {}};
    c.Picture.Cells = Blocks(80 * 2, true);
    c.Picture.Ice = true;
    RecordFields record;
    record.DataType = 5;
    record.FileType = 40;
    record.Width = 80;
    record.Lines = 0;
    record.Flags = 1;
    c.Bytes = ArtWithSauce(CellBytes(c.Picture.Cells), record);
    cases.push_back(c);
  }
  {
    // XBin 10 columns wide, compressed, with its palette and font, non-blink.
    FormatCase c{"runs.xb", "", {}, "", {}};
    c.Picture.Width = 10;
    c.Picture.FontBits = TestFont(16);
    c.Picture.Palette = eight_bit;
    c.Picture.Ice = true;
    c.Picture.Cells = {{'A', 'a'}, {'B', 'b'}, {'C', '1'}, {'C', '2'}, {'C', '3'}, {'D', 'x'}, {'E', 'x'}, {'F', 'x'},
                       {'Z', 'z'}, {'Z', 'z'}};
    for (int n = 0; n < 10; ++n) c.Picture.Cells.push_back({219, 0x9E});
    c.Bytes = XBinHeader(10, 2, 16, 1 | 2 | 4 | 8) + SixBitBytes(palette) + c.Picture.FontBits +
              std::string("\x01" "AaBb" "\x42" "C123" "\x82" "xDEF" "\xC1" "Zz" "\xC9\xDB\x9E");
    cases.push_back(c);
  }
  {
    // XBin with a font of 512 glyphs 8 lines high: the attribute's bit 3 picks the second 256, and
    // the foreground has 8 colours. (ansilove keeps 16 foregrounds in this mode.)
    FormatCase c{"wide-font.xb", "", {}, "", [](const Cell& cell) { return (cell.Attribute & 8) != 0; }};
    c.Picture.FontBits = TestFont(8, 512);
    c.Picture.FontHeight = 8;
    c.Picture.WideFont = true;
    c.Picture.Palette = eight_bit;
    c.Picture.Cells = Glyphs(80 * 2);
    for (Cell& cell : c.Picture.Cells) cell.Attribute &= 0x7F;
    c.Bytes = XBinHeader(80, 2, 8, 1 | 2 | 16) + SixBitBytes(palette) + c.Picture.FontBits + CellBytes(c.Picture.Cells);
    cases.push_back(c);
  }
  {
    // ArtWorx: 64 EGA colours of which the text colours are entries 0-5, 20, 7 and 56-63; its font; iCE.
    FormatCase c{"art.adf", "", {}, "", {}};
    std::string ega(192, '\0');
    for (size_t at = 0; at < ega.size(); ++at) ega[at] = static_cast<char>((at * 5 + at / 3) & 63);
    constexpr int kEntries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (size_t colour = 0; colour < 16; ++colour) {
      const auto* entry = reinterpret_cast<const uint8_t*>(ega.data() + kEntries[colour] * 3);
      c.Picture.Palette[colour] = EightBitRgb({entry[0], entry[1], entry[2]});
    }
    c.Picture.FontBits = TestFont(16);
    c.Picture.Ice = true;
    c.Picture.Cells = Glyphs(80 * 2);
    c.Bytes = "\x01" + ega + c.Picture.FontBits + CellBytes(c.Picture.Cells);
    cases.push_back(c);
  }
  {
    // iCE Draw: bounds 0-79, a run of five, its font and palette at the end; iCE.
    FormatCase c{"art.idf", "", {}, "", {}};
    c.Picture.FontBits = TestFont(16);
    c.Picture.Palette = eight_bit;
    c.Picture.Ice = true;
    const std::vector<Cell> before = Glyphs(10), after = Blocks(65, true);
    c.Picture.Cells = before;
    for (int n = 0; n < 5; ++n) c.Picture.Cells.push_back({219, 0xCE});
    c.Picture.Cells.insert(c.Picture.Cells.end(), after.begin(), after.end());
    c.Bytes = IdfHeader(0, 0, 79, 0) + CellBytes(before) + std::string("\x01\x00\x05\x00\xDB\xCE", 6) + CellBytes(after) +
              c.Picture.FontBits + SixBitBytes(palette);
    cases.push_back(c);
  }
  {
    // TundraDraw: 24-bit colours, the codes 2, 4 and 6, a move to row 1 (counted from 0, the row
    // first), column 70. (ansilove's picture ends a row short after a move: the rows compared are
    // those it draws.)
    FormatCase c{"art.tnd", "", {}, "", {}};
    const Rgb grey = kVgaPalette[7], black = kVgaPalette[0];
    const Rgb rose{255, 80, 80}, teal{0, 128, 128}, ink{16, 32, 48}, sand{238, 221, 204};
    std::string bytes = kTundraHeader + "\x06\xDB" + TundraColour(rose) + TundraColour(teal) + "\xDB\xDC" + "\x02\xDF" +
                        TundraColour(ink) + "\x04\xDC" + TundraColour(sand);
    c.Picture.Cells = {{219, 0}, {219, 0}, {220, 0}, {223, 0}, {220, 0}};
    c.Picture.Colours = {{rose, teal}, {rose, teal}, {rose, teal}, {ink, teal}, {ink, sand}};
    for (int n = 0; n < 75; ++n) {
      c.Picture.Cells.push_back({' ', 7});
      c.Picture.Colours.push_back({grey, black});
    }
    bytes += "\x01" + Big32(1) + Big32(70);
    for (int n = 0; n < 70; ++n) {
      c.Picture.Cells.push_back({' ', 7});
      c.Picture.Colours.push_back({grey, black});
    }
    for (int n = 0; n < 20; ++n) {
      bytes += n % 2 == 0 ? "\xDB" : " ";
      c.Picture.Cells.push_back({static_cast<uint8_t>(n % 2 == 0 ? 219 : ' '), 0});
      c.Picture.Colours.push_back({ink, sand});
    }
    c.Picture.Cells.resize(240, Cell{' ', 7});
    c.Picture.Colours.resize(240, {grey, black});
    c.Bytes = bytes;
    cases.push_back(c);
  }
  {
    // PCBoard: @X codes, the background digit first. Its high bit blinks, as on the console, so the
    // cells here have none but one. (ansilove shows a high background digit as a bright background.)
    FormatCase c{"news.pcb", "@X1E\xDB\xDC@X4F\xDF \xDB@X07\xDB\r\n@X2A\xDB\xDC", {}, "",
                 [](const Cell& cell) { return (cell.Attribute & 0x80) != 0; }};
    c.Picture.Cells = {{219, 0x1E}, {220, 0x1E}, {223, 0x4F}, {' ', 0x4F}, {219, 0x4F}, {219, 0x07}};
    c.Picture.Cells.resize(80, Cell{' ', 7});
    c.Picture.Cells.push_back({219, 0x2A});
    c.Picture.Cells.push_back({220, 0x2A});
    c.Picture.Cells.resize(160, Cell{' ', 7});
    cases.push_back(c);
  }
  return cases;
}

class FormatPng : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatPng, PixelForPixelAsItsCellsAndBesideAnsilove) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  std::string error;
  const auto fonts = LoadVgaFonts(kConsoleFontDirectory, error);
  ASSERT_TRUE(fonts) << error;
  const FormatCase& c = GetParam();
  TempDir dir;
  const std::string art = dir.Write(c.Name, c.Bytes);
  const std::string ours = dir.Path() + "ours.png";
  testing::internal::CaptureStderr();
  const int code = RunPicturesToPng("zarpoq", ours, {art}, RunQuickViewer, {}, kConsoleFontDirectory);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(code, 0) << errors;
  const auto picture = ReadRgbPng(ours);
  ASSERT_TRUE(picture);
  const Expected& expected = c.Picture;
  ASSERT_EQ(picture->Width, expected.Width * kGlyphWidth);
  ASSERT_EQ(picture->Height, expected.Rows() * expected.FontHeight) << "as tall as the picture declares";
  int wrong = 0;
  for (int y = 0; y < picture->Height && wrong < 5; ++y) {
    for (int x = 0; x < picture->Width && wrong < 5; ++x) {
      if (Same(PixelAt(*picture, x, y), ExpectedDot(expected, fonts->Face16, x, y))) continue;
      ++wrong;
      ADD_FAILURE() << c.Name << ": the dot at " << x << ", " << y << " (cell " << x / 8 << ", " << y / expected.FontHeight
                    << ")";
    }
  }

  if (!HaveAnsilove()) return;
  const std::string theirs = dir.Path() + "theirs.png";
  const std::string command = "ansilove -q " + c.AnsiloveOptions + " -o '" + theirs + "' '" + art + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto other = ReadRgbPng(theirs);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Width, picture->Width);
  const int rows = std::min(other->Height, picture->Height) / expected.FontHeight;
  const int columns = std::min(other->Width, picture->Width) / kGlyphWidth;
  EXPECT_GE(rows, 1);
  int differing = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = expected.Cells[static_cast<size_t>(row * expected.Width + column)];
      if (c.AnsiloveDiffers && c.AnsiloveDiffers(cell)) continue;
      bool same = true;
      for (int y = row * expected.FontHeight; y < (row + 1) * expected.FontHeight && same; ++y) {
        for (int x = column * kGlyphWidth; x < (column + 1) * kGlyphWidth && same; ++x) {
          same = Same(PixelAt(*picture, x, y), PixelAt(*other, x, y));
        }
      }
      if (!same && ++differing <= 3) ADD_FAILURE() << c.Name << ": ansilove draws cell " << column << ", " << row << " otherwise";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatPng, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                           std::string name = info.param.Name;
                           for (char& letter : name) {
                             if (!std::isalnum(static_cast<unsigned char>(letter))) letter = '_';
                           }
                           return name;
                         });

// A file cut short shows what it holds and is named with "cut short"; a header that claims too much
// is refused in one line and makes no picture; both make the run's code 1.
TEST(FormatPng, ACutFileAndARefusedOneAreNamedOnStandardError) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  TempDir dir;
  const std::string cut = dir.Write("cut.xb", XBinHeader(80, 25, 16, 0) + CellBytes(Blocks(120, false)));
  const std::string refused = dir.Write("huge.xb", XBinHeader(4000, 25, 16, 0) + CellBytes(Blocks(120, false)));
  testing::internal::CaptureStderr();
  const int code = RunPicturesToPng("zarpoq", dir.Path() + "out/", {cut, refused}, RunQuickViewer, {}, kConsoleFontDirectory);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(errors.find("zarpoq: " + cut + ": cut short\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("zarpoq: " + refused + ": header claims 4000 columns (at most 2048)\n"), std::string::npos) << errors;
  const auto picture = ReadRgbPng(dir.Path() + "out/" + cut + ".png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Height, 2 * 16) << "the rows it holds";
  EXPECT_FALSE(ReadRgbPng(dir.Path() + "out/" + refused + ".png"));
}

// The members of a pack and standard input are told as files on disk are: by their mark and
// record, and a member by its name too; a pack's root lists every art file.
TEST(FormatPng, PackMembersAndStandardInputAreToldTheSameWay) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  TempDir dir;
  const std::string xbin = XBinHeader(2, 1, 16, 0) + CellBytes({{219, 0x1E}, {219, 0x4F}});
  RecordFields record;
  record.DataType = 5;
  record.FileType = 1;  // two columns
  const std::string bin = ArtWithSauce(CellBytes({{219, 0x2A}, {219, 0x3B}, {219, 0x5C}, {219, 0x6D}}), record);
  dir.Write("pack.zip", MakePack("zip", {{"MARKED.DAT", xbin}, {"LOGO.BIN", bin}, {"NOTES.TXT", "not art"}}));
  testing::internal::CaptureStderr();
  const int code = RunPicturesToPng("zarpoq", dir.Path() + "out/", {dir.Path() + "pack.zip"}, RunQuickViewer, {},
                                    kConsoleFontDirectory);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0) << errors;
  const auto logo = ReadRgbPng(dir.Path() + "out/" + dir.Path() + "pack.zip/LOGO.BIN.png");
  ASSERT_TRUE(logo) << "a pack's root lists every art file";
  EXPECT_EQ(logo->Width, 2 * 8) << "two columns, as the member's record says";
  EXPECT_EQ(logo->Height, 2 * 16);
  EXPECT_TRUE(Same(PixelAt(*logo, 0, 16), kVgaPalette[0xC])) << "the third cell starts the second row";
  EXPECT_FALSE(ReadRgbPng(dir.Path() + "out/" + dir.Path() + "pack.zip/MARKED.DAT.png")) << "not an art file's name";

  testing::internal::CaptureStderr();
  EXPECT_EQ(RunPicturesToPng("zarpoq", dir.Path() + "marked.png", {dir.Path() + "pack.zip/MARKED.DAT"}, RunQuickViewer,
                             {}, kConsoleFontDirectory),
            0);
  testing::internal::GetCapturedStderr();
  const auto marked = ReadRgbPng(dir.Path() + "marked.png");
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->Width, 2 * 8) << "an XBin by its mark, whatever its name";
  EXPECT_TRUE(Same(PixelAt(*marked, 12, 0), kVgaPalette[0xF]));

  const std::string input = dir.Write("input", xbin);
  const int saved_input = dup(STDIN_FILENO);
  const int file = open(input.c_str(), O_RDONLY);
  dup2(file, STDIN_FILENO);
  close(file);
  testing::internal::CaptureStderr();
  const int piped = RunPicturesToPng("zarpoq", dir.Path() + "piped.png", {"-"}, RunQuickViewer, {}, kConsoleFontDirectory);
  const std::string piped_errors = testing::internal::GetCapturedStderr();
  dup2(saved_input, STDIN_FILENO);
  close(saved_input);
  EXPECT_EQ(piped, 0) << piped_errors;
  const auto from_input = ReadRgbPng(dir.Path() + "piped.png");
  ASSERT_TRUE(from_input);
  EXPECT_EQ(from_input->Width, 2 * 8) << "standard input told by its mark";
}

}  // namespace
}  // namespace zarpo
