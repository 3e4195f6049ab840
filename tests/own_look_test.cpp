// A file's own look: its palette, its font (256 or 512 glyphs of any height) and the true colours of
// its cells, pixel for pixel in the PNG pictures, and in the terminal's colours as far as the
// terminal can show them.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"
#include "platform/window/changed_cell_renderer.h"
#include "platform/window/picture_recorder.h"
#include "platform/window/vga_palette.h"
#include "platform/window/vga_fonts.h"
#include "png_reading.h"
#include "test_support.h"

namespace zarpo {
namespace {

// A picture as plain RGB bytes, three to a pixel, without padding between the lines.
struct RgbPicture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;  // RGB, line after line
  // Gives the pixel as 0xRRGGBB, the form that Packed and the true colours of cells use too, so
  // the values compare directly. The position is not checked and must lie inside the picture.
  uint32_t At(int x, int y) const {
    const uint8_t* pixel = &Pixels[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3];
    return static_cast<uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]);
  }
};

// A made font: every glyph's lines tell the glyph and the line apart.
FileFont MadeFont(int height, int glyphs) {
  FileFont font;
  font.Height = height;
  font.Glyphs = glyphs;
  for (int glyph = 0; glyph < glyphs; ++glyph) {
    for (int line = 0; line < height; ++line) {
      font.Bitmaps.push_back(static_cast<uint8_t>((glyph * 37 + line * 11) ^ (glyph >> 8) * 0xA5));
    }
  }
  return font;
}

// A made palette: no entry is a VGA colour.
Palette16 MadePalette() {
  Palette16 palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    // Every component stays within a byte over the 16 entries: red runs from 3 to 228, green from
    // 250 down to 55, blue from 1 to 106.
    palette[i] = Rgb{static_cast<uint8_t>(3 + i * 15), static_cast<uint8_t>(250 - i * 13), static_cast<uint8_t>(i * 7 + 1)};
  }
  return palette;
}

// Packs to 0xRRGGBB, with no alpha.
uint32_t Packed(const Rgb& colour) { return static_cast<uint32_t>(colour.Red << 16 | colour.Green << 8 | colour.Blue); }

// The picture the cells should give, drawn here from the cells, the font and the palette.
RgbPicture ExpectedPicture(const ScreenBuffer& screen, int rows, const FileFont& font, const Palette16& palette) {
  RgbPicture picture;
  picture.Width = screen.Columns() * 8;
  picture.Height = rows * font.Height;
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height) * 3, 0);
  // With 512 glyphs, bit 3 of the attribute chooses the upper 256 glyphs and no longer brightens
  // the foreground, which is then left with the first eight colours. 'A' with attribute 0x1D is
  // glyph 65 + 256 = 321 in colour 5; with 256 glyphs it would be glyph 65 in colour 13.
  const bool two_fonts = font.Glyphs == 512;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= screen.Columns(); ++column) {
      // Stands in for the rows that a picture may have below the end of the screen.
      const Cell blank{' ', 7};
      const Cell cell = row <= screen.Rows() ? screen.At(column, row) : blank;
      // Null for a cell without true colours, which then takes its colours from the palette
      // through its attribute.
      const TrueColour* own = row <= screen.Rows() ? screen.ColoursOfCell(column, row) : nullptr;
      const int glyph = cell.Character + (two_fonts && (cell.Attribute & 8) != 0 ? 256 : 0);
      const uint32_t foreground = own ? own->Foreground : Packed(palette[cell.Attribute & (two_fonts ? 7 : 15)]);
      // Only three bits choose the background, so bit 7 of the attribute changes nothing in the
      // expected picture.
      const uint32_t background = own ? own->Background : Packed(palette[(cell.Attribute >> 4) & 7]);
      for (int line = 0; line < font.Height; ++line) {
        const uint8_t bits = font.Bitmaps[static_cast<size_t>(glyph * font.Height + line)];
        for (int dot = 0; dot < 8; ++dot) {
          // The highest bit of a font byte is the leftmost dot.
          const uint32_t value = (bits & (0x80 >> dot)) != 0 ? foreground : background;
          uint8_t* pixel = &picture.Pixels[((static_cast<size_t>((row - 1) * font.Height + line)) *
                                                static_cast<size_t>(picture.Width) +
                                            static_cast<size_t>((column - 1) * 8 + dot)) * 3];
          pixel[0] = static_cast<uint8_t>(value >> 16);
          pixel[1] = static_cast<uint8_t>(value >> 8);
          pixel[2] = static_cast<uint8_t>(value);
        }
      }
    }
  }
  return picture;
}

TEST(OwnLook, ThePngShowsTheFilesPaletteFontAndTrueColoursExactly) {
  const VgaFonts no_faces;  // the file's own font draws every glyph
  // The cases cross glyph count, odd and large heights, palette and true colours, so that each
  // feature is seen both alone and together with the others.
  const struct {
    const char* Name;
    int Height, Glyphs;
    bool OwnPalette, TrueColours;
    int Columns;
  } cases[] = {
      {"a palette and 512 glyphs 3 lines tall", 3, 512, true, false, 6},
      {"true colours in a font of 256 glyphs 5 lines tall", 5, 256, false, true, 5},
      {"all of them, 32 lines tall, 160 columns", 32, 256, true, true, 160},
  };
  for (const auto& test_case : cases) {
    TempDir dir;
    ScreenBuffer screen;
    screen.SetColumns(test_case.Columns);
    const uint8_t characters[] = {'A', 0xDB, 0x01, 'z', 0xB1, ' '};
    for (int column = 1; column <= test_case.Columns; ++column) {
      // The attribute wraps at 256, so the wide case runs through many combinations of foreground,
      // background and bit 3.
      screen.Put(column, 1, characters[column % 6], static_cast<uint8_t>(column * 29));  // bit 3 both ways
      screen.Put(column, 2, characters[(column + 3) % 6], static_cast<uint8_t>(0x70 - column));
    }
    if (test_case.TrueColours) {
      // Put after the loop, so that these two cells replace the ones just written there. Their
      // neighbours keep palette colours, which would show a true colour that spreads to the wrong
      // cell.
      screen.PutTrueColour(2, 2, 0xB2, 0x123456, 0xFEDCBA);
      screen.PutTrueColour(test_case.Columns, 1, 'T', 0x00FF7F, 0x400000);
    }
    FileLook look;
    look.Font = MadeFont(test_case.Height, test_case.Glyphs);
    if (test_case.OwnPalette) look.Palette = MadePalette();
    look.PictureRows = 3;  // its declared height: the third row blank, the rest of the screen left out
    PictureRecorder recorder(no_faces, dir.Path() + "own.png");
    // The look has to be set before the picture is finished, since font, palette and height decide
    // every pixel that is written.
    recorder.SetLook(look);
    const ScrollHistory history;
    recorder.FinishPicture(history, screen, "own.bin", "test");
    ASSERT_FALSE(recorder.Failed()) << test_case.Name;
    const auto read = ReadRgbPng(dir.Path() + "own.png");
    ASSERT_TRUE(read) << test_case.Name;
    const std::optional<RgbPicture> written = RgbPicture{read->Width, read->Height, read->Pixels};
    // Without a palette of its own, the file is expected in the standard VGA colours.
    const RgbPicture expected = ExpectedPicture(screen, 3, *look.Font, look.Palette.value_or(kVgaPalette));
    ASSERT_EQ(written->Width, expected.Width) << test_case.Name;
    ASSERT_EQ(written->Height, expected.Height) << test_case.Name;
    // Stops after five wrong pixels: the widest case has 1280 x 96 of them, and a wholly wrong
    // picture would otherwise report each one.
    int wrong = 0;
    for (int y = 0; y < expected.Height && wrong < 5; ++y) {
      for (int x = 0; x < expected.Width && wrong < 5; ++x) {
        if (written->At(x, y) == expected.At(x, y)) continue;
        ++wrong;
        ADD_FAILURE() << test_case.Name << ": pixel " << x << "," << y << " is " << std::hex << written->At(x, y)
                      << ", not " << expected.At(x, y);
      }
    }
  }
}

TEST(OwnLook, TheWindowsPictureShowsThemToo) {
  ScreenBuffer screen;
  screen.SetColumns(90);
  // The expected picture has no cursor, so a visible one would count as wrong pixels.
  screen.Cursor().Visible = false;
  // The character wraps past 255 near the end of the row; the attributes 1 to 90 set bit 3 in
  // about half the cells and so reach both halves of the font.
  for (int column = 1; column <= 90; ++column) screen.Put(column, 3, static_cast<uint8_t>(column * 3), static_cast<uint8_t>(column));
  screen.PutTrueColour(90, 25, 0xDB, 0xABCDEF, 0x010203);
  const FileFont font = MadeFont(7, 512);
  const VgaFace face = FaceOfFileFont(font);
  const Palette16 palette = MadePalette();
  std::array<uint32_t, 16> argb{};
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = ArgbOf(palette[i]);
  ChangedCellRenderer renderer;
  std::vector<uint32_t> pixels;
  const PixelLines drawn = renderer.Update(screen, face, 8, RenderPhase{}, argb, pixels);
  // The first update has nothing drawn before it to build on, so it has to reach the last line: 25
  // rows of 7 lines, 175.
  EXPECT_EQ(drawn.End, 25 * 7);
  const RgbPicture expected = ExpectedPicture(screen, 25, font, palette);
  int wrong = 0;
  for (int y = 0; y < expected.Height && wrong < 5; ++y) {
    for (int x = 0; x < expected.Width && wrong < 5; ++x) {
      // The renderer's pixels carry alpha in the top byte, which the expected picture does not
      // have.
      const uint32_t shown = pixels[static_cast<size_t>(y) * static_cast<size_t>(expected.Width) + static_cast<size_t>(x)] & 0xFFFFFF;
      if (shown == expected.At(x, y)) continue;
      ++wrong;
      ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << shown << ", not " << expected.At(x, y);
    }
  }
  // Another cell in true colours is drawn anew, though its attribute is the one it had.
  const Cell before = screen.At(90, 25);
  // Only the blue component changes, by one, so the nearest PC colours and with them the attribute
  // stay the same.
  screen.PutTrueColour(90, 25, 0xDB, 0xABCDEE, 0x010203);
  // If the cells differed here, the redraw below would prove nothing about true colours.
  ASSERT_EQ(screen.At(90, 25), before);
  EXPECT_FALSE(renderer.Update(screen, face, 8, RenderPhase{}, argb, pixels).Empty());
  // The top left dot of column 90 in row 25, in a picture 90 x 8 = 720 dots wide. The made glyph
  // 0xDB starts with the byte 0xA7 in the lower half of the font, so this dot is lit and shows the
  // foreground.
  EXPECT_EQ(pixels[static_cast<size_t>(24 * 7) * 720 + 89 * 8] & 0xFFFFFF, 0xABCDEEu);
}

// The xterm-256 entry nearest to a colour, found by trying every one.
int NearestByTrying(uint32_t rgb) {
  // Entries from 232 up are greys in steps of ten, 8 to 238. Those from 16 to 231 form a 6 x 6 x 6
  // cube: entry 130 is cube place 114, with the levels 3, 1 and 0, so 175, 95, 0.
  const auto entry = [](int index) -> std::array<int, 3> {
    constexpr int levels[] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) return {8 + 10 * (index - 232), 8 + 10 * (index - 232), 8 + 10 * (index - 232)};
    const int cube = index - 16;
    return {levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
  };
  const int red = static_cast<int>(rgb >> 16 & 0xFF), green = static_cast<int>(rgb >> 8 & 0xFF),
            blue = static_cast<int>(rgb & 0xFF);
  // The first 16 entries are left out because terminals let their users change them. The starting
  // distance lies above the largest possible one, 3 x 255 x 255 = 195075.
  int nearest = 16, best = 1 << 30;
  for (int index = 16; index < 256; ++index) {
    const auto [r, g, b] = entry(index);
    const int distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
    // Strictly less, so of two entries equally near the lower index wins. The function under test
    // has to settle ties in the same way.
    if (distance < best) {
      best = distance;
      nearest = index;
    }
  }
  return nearest;
}

TEST(OwnLook, TheTerminalShowsThePaletteAndTrueColoursInTruecolorOrTheNearestOf256) {
  // Steps of 15 reach both 0 and 255 and give 18 values for each component, 5832 colours in all.
  for (uint32_t red = 0; red < 256; red += 15) {
    for (uint32_t green = 0; green < 256; green += 15) {
      for (uint32_t blue = 0; blue < 256; blue += 15) {
        const uint32_t rgb = red << 16 | green << 8 | blue;
        ASSERT_EQ(NearestXterm256OfRgb(rgb), NearestByTrying(rgb)) << std::hex << rgb;
      }
    }
  }
  // Greys on and near entries of the table, and one brown that the steps above miss: 0x808080 is
  // exactly grey entry 244, and 0x5F5F5F is exactly cube entry 59.
  for (const uint32_t rgb : {0x808080u, 0x0A0A0Au, 0xEEEEEFu, 0x5F5F5Fu, 0xAA5500u}) {
    EXPECT_EQ(NearestXterm256OfRgb(rgb), NearestByTrying(rgb)) << std::hex << rgb;
  }

  const Palette16 palette = MadePalette();
  const uint8_t attribute = 0x3A;  // 10 on 3
  TerminalLook truecolor{ColourMode::TrueColour, false, PaletteColoursFor(palette, ColourMode::TrueColour)};
  TerminalStyle style = StyleOfAttribute(attribute, truecolor);
  // kRgbColour marks the number as a colour value and not as an index into the terminal's table.
  EXPECT_EQ(style.Foreground, kRgbColour | static_cast<int>(Packed(palette[10])));
  EXPECT_EQ(style.Background, kRgbColour | static_cast<int>(Packed(palette[3])));
  TerminalLook xterm{ColourMode::Xterm256, false, PaletteColoursFor(palette, ColourMode::Xterm256)};
  style = StyleOfAttribute(attribute, xterm);
  EXPECT_EQ(style.Foreground, NearestByTrying(Packed(palette[10])));
  EXPECT_EQ(style.Background, NearestByTrying(Packed(palette[3])));
  // With the terminal's own 16 colours a palette cannot be shown: the attribute's colours, as always.
  EXPECT_FALSE(PaletteColoursFor(palette, ColourMode::Ansi16));
  // A file without a palette of its own gives no colours to translate, even where the terminal
  // could show them.
  EXPECT_FALSE(PaletteColoursFor(std::nullopt, ColourMode::TrueColour));

  ScreenBuffer screen;
  screen.PutTrueColour(1, 1, 'x', 0x123456, 0xFEDCBA);
  const TrueColour& colours = *screen.ColoursOfCell(1, 1);
  style = StyleOfTrueColour(colours, truecolor);
  EXPECT_EQ(style.Foreground, kRgbColour | 0x123456);
  EXPECT_EQ(style.Background, kRgbColour | 0xFEDCBA);
  style = StyleOfTrueColour(colours, xterm);
  EXPECT_EQ(style.Foreground, NearestByTrying(0x123456));
  EXPECT_EQ(style.Background, NearestByTrying(0xFEDCBA));
  const TerminalLook ansi{ColourMode::Ansi16, false};
  // PutTrueColour also stores an attribute for the cell, and a terminal with 16 colours falls back
  // on it.
  EXPECT_EQ(StyleOfTrueColour(colours, ansi), StyleOfAttribute(screen.At(1, 1).Attribute, ansi))
      << "the nearest PC colours";
}

}  // namespace
}  // namespace zarpo
