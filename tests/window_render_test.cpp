// The screen as a VGA card shows it, drawn offscreen: pixel for pixel against the glyph bitmaps, for
// every glyph, every colour, the blink bit, iCE colours, the cursor, the three row counts and cells of
// 8 and 9 dots; the stretch of the legacy aspect; and the window's renderer that draws only what changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/window/changed_cell_renderer.h"
#include "platform/window/picture_stretch.h"
#include "platform/window/screen_image.h"
#include "platform/window/vga_palette.h"
#include "platform/window/window_backend.h"

namespace zarpo {
namespace {

// A face whose every glyph row is a different bit pattern, so that a wrong glyph or row shows.
VgaFace PatternFace(int height) {
  VgaFace face;
  face.Height = height;
  for (int character = 0; character < 256; ++character) {
    for (int y = 0; y < height; ++y) {
      face.Rows[static_cast<size_t>(character * kTallestGlyph + y)] =
          character == ' ' ? 0 : static_cast<uint8_t>((character * 37 + y * 11 + 5) ^ (y << 4));
    }
  }
  return face;
}

// What the card shows at one pixel, worked out from the cell alone: a 9th dot is lit as the 8th for
// the glyphs 0xC0-0xDF only.
uint8_t ExpectedPixel(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase, int x, int y,
                      int cell_width) {
  const int column = x / cell_width + 1, row = y / face.Height + 1, line = y % face.Height;
  const int dot = x % cell_width;
  const Cell& cell = screen.At(column, row);
  const uint8_t foreground = cell.Attribute & 0x0F;
  const uint8_t background = phase.Ice ? cell.Attribute >> 4 : (cell.Attribute >> 4) & 7;
  const bool glyph_hidden = !phase.Ice && (cell.Attribute & 0x80) != 0 && !phase.BlinkingShown;
  const CursorState& cursor = screen.Cursor();
  const uint8_t bits = face.Glyph(cell.Character)[line];
  bool lit = dot < 8 ? (bits & (0x80 >> dot)) != 0 : cell.Character >= 0xC0 && cell.Character <= 0xDF && (bits & 1) != 0;
  if (cursor.Visible && phase.CursorShown && cursor.Column == column && cursor.Row == row) {
    const auto [first, end] = CursorLines(cursor, face.Height);
    if (line >= first && line < end) lit = true;
  }
  return lit && !glyph_hidden ? foreground : background;
}

void ExpectImageOfScreen(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase,
                         int cell_width, const std::string& what) {
  const IndexedImage image = RenderScreenImage(screen, face, phase, cell_width);
  ASSERT_EQ(image.Width, 80 * cell_width) << what;
  ASSERT_EQ(image.Height, screen.Rows() * face.Height) << what;
  int wrong = 0;
  for (int y = 0; y < image.Height && wrong < 5; ++y) {
    for (int x = 0; x < image.Width && wrong < 5; ++x) {
      const uint8_t expected = ExpectedPixel(screen, face, phase, x, y, cell_width);
      if (image.At(x, y) != expected) {
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << int{image.At(x, y)} << ", not "
                      << int{expected};
        ++wrong;
      }
    }
  }
}

// Every glyph once, then every foreground on every background with and without the blink bit.
ScreenBuffer TableScreen(int rows) {
  ScreenBuffer screen;
  screen.SetRows(rows);
  for (int character = 0; character < 256; ++character) {
    screen.Put(character % 80 + 1, character / 80 + 1, static_cast<uint8_t>(character), 0x07);
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int index = 320 + attribute;
    screen.Put(index % 80 + 1, index / 80 + 1, static_cast<uint8_t>('A' + attribute % 26),
               static_cast<uint8_t>(attribute));
  }
  screen.Cursor() = CursorState{17, 3, true, 6, 7};
  return screen;
}

TEST(ScreenImage, EveryGlyphColourBlinkAndCursorPixelForPixel) {
  const struct {
    int Rows;
    int FaceHeight;
    int CellWidth;
  } modes[] = {{25, 16, 8}, {43, 8, 8}, {50, 8, 8}, {25, 14, 8}, {25, 16, 9}, {50, 8, 9}};
  const struct {
    const char* Name;
    RenderPhase Phase;
  } phases[] = {
      {"blink and cursor on", {false, true, true}},
      {"blink and cursor off", {false, false, false}},
      {"iCE, blink off half", {true, false, true}},
  };
  for (const auto& mode : modes) {
    const VgaFace face = PatternFace(mode.FaceHeight);
    const ScreenBuffer screen = TableScreen(mode.Rows);
    for (const auto& phase : phases) {
      ExpectImageOfScreen(screen, face, phase.Phase, mode.CellWidth,
                          std::to_string(mode.Rows) + " rows, " + std::to_string(mode.CellWidth) + " dots, " +
                              phase.Name);
    }
  }
}

TEST(ScreenImage, CursorShapeAndHiddenCursor) {
  const VgaFace face = PatternFace(16);
  ScreenBuffer screen;
  screen.Cursor() = CursorState{5, 2, true, 6, 7};
  const IndexedImage underline = RenderScreenImage(screen, face, RenderPhase{});
  // The underline: the last quarter of the cell in the foreground (light grey on black).
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(underline.At(33, 16 + line), line >= 12 ? 7 : 0) << line;
  }
  screen.Cursor() = CursorState{5, 2, true, 0, 7};
  const IndexedImage block = RenderScreenImage(screen, face, RenderPhase{});
  EXPECT_EQ(block.At(33, 16), 7);
  screen.Cursor().Visible = false;
  const IndexedImage hidden = RenderScreenImage(screen, face, RenderPhase{});
  EXPECT_EQ(hidden.At(33, 31), 0);

  // In 9-dot cells the underline spans all nine dots, the 9th too, whatever the glyph.
  screen.Cursor() = CursorState{5, 2, true, 6, 7};
  screen.Put(5, 2, 'A', 0x07);
  const IndexedImage nine = RenderScreenImage(screen, face, RenderPhase{}, 9);
  for (int dot = 0; dot < 9; ++dot) EXPECT_EQ(nine.At(36 + dot, 31), 7) << dot;
  EXPECT_EQ(nine.At(44, 16), 0) << "above the underline the 9th dot of 'A' is background";
}

// The 9th dot of the real 8x16 face's cells: the 8th again for the line-drawing glyphs 0xC0-0xDF,
// background for every other glyph, whatever lights its 8th dot.
TEST(ScreenImage, TheNinthDotRepeatsTheEighthForLineDrawingGlyphsOnly) {
  std::string error;
  const auto fonts = LoadVgaFonts(kConsoleFontDirectory, error);
  if (!fonts) GTEST_SKIP() << error;
  const struct {
    uint8_t Character;
    bool Repeats;
    int LitNinthDots;  // of the 16 lines; -1: as many as the 8th dot has
  } cases[] = {{0xB3, false, 0}, {0xC4, true, -1}, {0xC5, true, -1}, {0xDB, true, 16}, {0xDF, true, -1}, {'A', false, 0}};
  for (const auto& test_case : cases) {
    ScreenBuffer screen;
    screen.Cursor().Visible = false;
    screen.Put(2, 1, test_case.Character, 0x1E);  // yellow on blue
    const IndexedImage image = RenderScreenImage(screen, fonts->Face16, RenderPhase{}, 9);
    ASSERT_EQ(image.Width, 720);
    int lit_eighth = 0, lit_ninth = 0;
    for (int line = 0; line < 16; ++line) {
      const uint8_t eighth = image.At(9 + 7, line), ninth = image.At(9 + 8, line);
      lit_eighth += eighth == 14;
      lit_ninth += ninth == 14;
      EXPECT_EQ(ninth, test_case.Repeats ? eighth : 1) << int{test_case.Character} << " line " << line;
      if (test_case.Character == 0xDF) {
        EXPECT_EQ(ninth, line < 4 ? 14 : line >= 12 ? 1 : ninth) << "the upper half block's 9th dot, line " << line;
      }
      EXPECT_EQ(image.At(18, line), 0) << "the next cell starts after nine dots";
    }
    EXPECT_EQ(lit_ninth, test_case.LitNinthDots < 0 ? lit_eighth : test_case.LitNinthDots) << int{test_case.Character};
    if (test_case.Repeats) {
      EXPECT_GT(lit_ninth, 0) << int{test_case.Character};
    }
  }
}

FileLook LookOf(int spacing, bool legacy) {
  FileLook file_look;
  file_look.LetterSpacing = spacing;
  file_look.LegacyAspect = legacy;
  return file_look;
}

// The legacy aspect: 400 lines as 480 (8 dots) or 540 (9 dots), the 43-row mode's 350 as 400 whatever
// the aspect; each picture line shown once or twice, in order, the doubled ones spread evenly.
TEST(PictureStretch, ShownLinesAndTheRowMapOf350And400Lines) {
  const struct {
    int Lines;
    FileLook Look;
    int Shown;
  } cases[] = {{400, LookOf(8, false), 400}, {400, LookOf(9, false), 400}, {400, LookOf(8, true), 480},
               {400, LookOf(9, true), 540},  {350, LookOf(8, false), 400}, {350, LookOf(9, true), 400}};
  for (const auto& test_case : cases) {
    const std::string what = std::to_string(test_case.Lines) + " lines at " +
                             std::to_string(test_case.Look.LetterSpacing) + (test_case.Look.LegacyAspect ? " dots, stretched" : " dots");
    const int shown = ShownScreenLines(test_case.Lines, test_case.Look);
    EXPECT_EQ(shown, test_case.Shown) << what;
    std::vector<int> times(static_cast<size_t>(test_case.Lines), 0);
    int last = 0, doubled_run = 0, longest_doubled_run = 0;
    for (int y = 0; y < shown; ++y) {
      const int line = PictureLineOf(y, test_case.Lines, shown);
      ASSERT_TRUE(line == last || line == last + 1 || y == 0) << what << ": line " << y;
      ++times[static_cast<size_t>(line)];
      last = line;
      EXPECT_EQ(FirstShownLineOf(line, test_case.Lines, shown) <= y, true) << what;
    }
    for (int line = 0; line < test_case.Lines; ++line) {
      const int count = times[static_cast<size_t>(line)];
      ASSERT_TRUE(count == 1 || count == 2) << what << ": picture line " << line << " shown " << count << " times";
      doubled_run = count == 2 ? doubled_run + 1 : 0;
      longest_doubled_run = std::max(longest_doubled_run, doubled_run);
      EXPECT_EQ(PictureLineOf(FirstShownLineOf(line, test_case.Lines, shown), test_case.Lines, shown), line) << what;
    }
    // Spread evenly: no two doubled lines side by side where fewer than half the lines are doubled.
    if (shown - test_case.Lines <= test_case.Lines / 2) {
      EXPECT_LE(longest_doubled_run, 1) << what;
    }
    EXPECT_EQ(FirstShownLineOf(test_case.Lines, test_case.Lines, shown), shown) << what;
  }
  // 400 to 480: every 5th picture line twice (lines 0, 5, 10, ...).
  EXPECT_EQ(PictureLineOf(0, 400, 480), 0);
  EXPECT_EQ(PictureLineOf(1, 400, 480), 0);
  EXPECT_EQ(PictureLineOf(2, 400, 480), 1);
  EXPECT_EQ(PictureLineOf(479, 400, 480), 399);
  // A tall PNG's lines by the same factors, rounded.
  EXPECT_EQ(StretchedLines(16 * 59, 8, true), 1133);
  EXPECT_EQ(StretchedLines(16 * 59, 9, true), 1274);
  EXPECT_EQ(StretchedLines(16 * 59, 9, false), 16 * 59);
}

TEST(PictureStretch, AStretchedImageRepeatsWholeLinesWithoutMixingThem) {
  IndexedImage image;
  image.Width = 3;
  image.Height = 5;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x) image.Pixels.push_back(static_cast<uint8_t>(y * 3 + x));
  }
  const IndexedImage shown = StretchImage(image, 6);
  ASSERT_EQ(shown.Height, 6);
  const int lines[] = {0, 0, 1, 2, 3, 4};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(shown.At(x, y), lines[y] * 3 + x) << x << "," << y;
  }
}

// The rows of a picture longer than the screen are drawn a pixel line at a time: the same pixels as
// the screen's cells, in 8 and 9 dots, without a cursor.
TEST(ScreenImage, RowsOneBelowTheOtherLineByLine) {
  const VgaFace face = PatternFace(16);
  ScreenBuffer screen = TableScreen(25);
  screen.Cursor().Visible = false;
  std::vector<CellRow> rows(25);
  for (int row = 1; row <= 25; ++row) {
    std::copy_n(&screen.At(1, row), kScreenColumns, rows[static_cast<size_t>(row - 1)].begin());
  }
  for (const int cell_width : {8, 9}) {
    for (const RenderPhase& phase : {RenderPhase{false, true, true}, RenderPhase{true, false, true}}) {
      const IndexedImage image = RenderRowsImage(rows, face, phase, cell_width);
      ASSERT_EQ(image.Width, 80 * cell_width);
      ASSERT_EQ(image.Height, 25 * 16);
      int wrong = 0;
      for (int y = 0; y < image.Height && wrong < 5; ++y) {
        for (int x = 0; x < image.Width && wrong < 5; ++x) {
          const uint8_t expected = ExpectedPixel(screen, face, phase, x, y, cell_width);
          if (image.At(x, y) != expected) {
            ADD_FAILURE() << cell_width << " dots: pixel " << x << "," << y << " is " << int{image.At(x, y)}
                          << ", not " << int{expected};
            ++wrong;
          }
        }
      }
    }
  }
}

// The window's renderer keeps an ARGB picture equal to the whole screen drawn afresh.
void ExpectSameAsFullImage(const std::vector<uint32_t>& pixels, const ScreenBuffer& screen, const VgaFace& face,
                           const RenderPhase& phase, int cell_width = 8) {
  const IndexedImage image = RenderScreenImage(screen, face, phase, cell_width);
  ASSERT_GE(pixels.size(), image.Pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_EQ(pixels[i], ArgbOf(kVgaPalette[image.Pixels[i]])) << "pixel " << i;
  }
}

TEST(ChangedCellRenderer, DrawsOnlyWhatChangedAndStaysEqualToAFullDrawing) {
  const VgaFace face = PatternFace(16);
  ScreenBuffer screen = TableScreen(25);
  ChangedCellRenderer renderer;
  std::vector<uint32_t> pixels;
  const RenderPhase on{false, true, true};
  PixelLines lines = renderer.Update(screen, face, 8, on, pixels);
  EXPECT_EQ(lines.First, 0);
  EXPECT_EQ(lines.End, 400);
  EXPECT_TRUE(renderer.Update(screen, face, 8, on, pixels).Empty()) << "nothing changed";

  screen.Put(10, 20, 'x', 0x1F);
  lines = renderer.Update(screen, face, 8, on, pixels);
  EXPECT_EQ(lines.First, 19 * 16);
  EXPECT_EQ(lines.End, 20 * 16);
  ExpectSameAsFullImage(pixels, screen, face, on);

  // The blink cycle turns: the blinking cells (rows 5 to 8 hold them) and the cursor are drawn again.
  const RenderPhase off{false, false, false};
  lines = renderer.Update(screen, face, 8, off, pixels);
  EXPECT_EQ(lines.First, 2 * 16);
  EXPECT_EQ(lines.End, 8 * 16);
  ExpectSameAsFullImage(pixels, screen, face, off);

  // The cursor moves: the cell it left and the one it reached.
  screen.Cursor().Row = 24;
  lines = renderer.Update(screen, face, 8, off, pixels);
  EXPECT_EQ(lines.First, 2 * 16);
  EXPECT_EQ(lines.End, 24 * 16);

  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    for (int change = 0; change < 30; ++change) {
      screen.Put(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1,
                 static_cast<uint8_t>(random()), static_cast<uint8_t>(random()));
    }
    const RenderPhase phase{round % 5 == 0, round % 2 == 0, round % 3 == 0};
    renderer.Update(screen, face, 8, phase, pixels);
    ExpectSameAsFullImage(pixels, screen, face, phase);
  }

  // A mode switch: a new face and row count, all drawn.
  const VgaFace small = PatternFace(8);
  screen.SetRows(50);
  lines = renderer.Update(screen, small, 8, on, pixels);
  EXPECT_EQ(lines.End, 400);
  ExpectSameAsFullImage(pixels, screen, small, on);

  // 9-dot cells: all drawn again 720 wide, then only what changed.
  lines = renderer.Update(screen, small, 9, on, pixels);
  EXPECT_EQ(lines.End, 400);
  ExpectSameAsFullImage(pixels, screen, small, on, 9);
  screen.Put(80, 50, 0xC4, 0x2F);
  lines = renderer.Update(screen, small, 9, on, pixels);
  EXPECT_EQ(lines.First, 49 * 8);
  ExpectSameAsFullImage(pixels, screen, small, on, 9);
}

TEST(WindowGeometry, BlinkRatesAndLetterbox) {
  EXPECT_TRUE(PhaseAt(0, false).BlinkingShown);
  EXPECT_FALSE(PhaseAt(300'000, false).BlinkingShown);
  EXPECT_TRUE(PhaseAt(540'000, false).BlinkingShown) << "about 1.9 cycles a second";
  EXPECT_FALSE(PhaseAt(140'000, false).CursorShown);
  EXPECT_TRUE(PhaseAt(300'000, true).Ice);

  const struct {
    int Width, Height;
    SDL_Rect Expected;
  } cases[] = {
      {640, 400, {0, 0, 640, 400}},     {1280, 800, {0, 0, 1280, 800}},
      {1300, 900, {10, 50, 1280, 800}}, {1919, 1080, {319, 140, 1280, 800}},
      {2000, 1300, {40, 50, 1920, 1200}}, {320, 400, {0, 100, 320, 200}},
  };
  for (const auto& test_case : cases) {
    const SDL_Rect rect = LetterboxRect(test_case.Width, test_case.Height);
    EXPECT_EQ(rect.x, test_case.Expected.x) << test_case.Width << "x" << test_case.Height;
    EXPECT_EQ(rect.y, test_case.Expected.y) << test_case.Width << "x" << test_case.Height;
    EXPECT_EQ(rect.w, test_case.Expected.w) << test_case.Width << "x" << test_case.Height;
    EXPECT_EQ(rect.h, test_case.Expected.h) << test_case.Width << "x" << test_case.Height;
  }
}

// The letterbox keeps the shape the picture is drawn in, at the largest whole multiple that fits.
TEST(WindowGeometry, TheLetterboxFollowsThePicturesShape) {
  const struct {
    int Rows;
    FileLook Look;
    int Width, Height;              // of the picture
    SDL_Rect In1600x1000;           // where it goes in a window of 1600x1000
  } cases[] = {
      {25, LookOf(8, false), 640, 400, {160, 100, 1280, 800}},
      {25, LookOf(9, false), 720, 400, {80, 100, 1440, 800}},
      {25, LookOf(8, true), 640, 480, {160, 20, 1280, 960}},
      {25, LookOf(9, true), 720, 540, {440, 230, 720, 540}},
      {43, LookOf(9, true), 720, 400, {80, 100, 1440, 800}},
      {50, LookOf(8, true), 640, 480, {160, 20, 1280, 960}},
  };
  for (const auto& test_case : cases) {
    const SDL_Point size = ShownPictureSize(test_case.Rows, test_case.Look);
    EXPECT_EQ(size.x, test_case.Width) << test_case.Rows;
    EXPECT_EQ(size.y, test_case.Height) << test_case.Rows;
    const SDL_Rect rect = LetterboxRect(1600, 1000, size.x, size.y);
    const SDL_Rect& expected = test_case.In1600x1000;
    EXPECT_TRUE(rect.x == expected.x && rect.y == expected.y && rect.w == expected.w && rect.h == expected.h)
        << size.x << "x" << size.y << ": " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
  }
  // Smaller than the picture: the largest size of its shape.
  const SDL_Rect small = LetterboxRect(360, 540, 720, 540);
  EXPECT_TRUE(small.w == 360 && small.h == 270 && small.y == 135) << small.w << "x" << small.h;
}

}  // namespace
}  // namespace zarpo
