// The screen as a VGA card shows it, drawn offscreen: pixel for pixel against the glyph bitmaps, for
// every glyph, every colour, the blink bit, iCE colours, the cursor and the three row counts; and the
// window's renderer that draws only what changed.

#include <gtest/gtest.h>

#include <random>

#include "platform/window/changed_cell_renderer.h"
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

// What the card shows at one pixel, worked out from the cell alone.
uint8_t ExpectedPixel(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase, int x, int y) {
  const int column = x / 8 + 1, row = y / face.Height + 1, line = y % face.Height;
  const Cell& cell = screen.At(column, row);
  const uint8_t foreground = cell.Attribute & 0x0F;
  const uint8_t background = phase.Ice ? cell.Attribute >> 4 : (cell.Attribute >> 4) & 7;
  const bool glyph_hidden = !phase.Ice && (cell.Attribute & 0x80) != 0 && !phase.BlinkingShown;
  const CursorState& cursor = screen.Cursor();
  bool lit = (face.Glyph(cell.Character)[line] & (0x80 >> (x % 8))) != 0;
  if (cursor.Visible && phase.CursorShown && cursor.Column == column && cursor.Row == row) {
    const auto [first, end] = CursorLines(cursor, face.Height);
    if (line >= first && line < end) lit = true;
  }
  return lit && !glyph_hidden ? foreground : background;
}

void ExpectImageOfScreen(const ScreenBuffer& screen, const VgaFace& face, const RenderPhase& phase,
                         const std::string& what) {
  const IndexedImage image = RenderScreenImage(screen, face, phase);
  ASSERT_EQ(image.Width, 640) << what;
  ASSERT_EQ(image.Height, screen.Rows() * face.Height) << what;
  int wrong = 0;
  for (int y = 0; y < image.Height && wrong < 5; ++y) {
    for (int x = 0; x < image.Width && wrong < 5; ++x) {
      const uint8_t expected = ExpectedPixel(screen, face, phase, x, y);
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
  } modes[] = {{25, 16}, {43, 8}, {50, 8}, {25, 14}};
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
      ExpectImageOfScreen(screen, face, phase.Phase, std::to_string(mode.Rows) + " rows, " + phase.Name);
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
}

TEST(ScreenImage, RowsOneBelowTheOther) {
  const VgaFace face = PatternFace(16);
  std::vector<CellRow> rows(3);
  for (CellRow& row : rows) row.fill(Cell{' ', 0x07});
  rows[2][79] = Cell{219, 0x4E};
  const IndexedImage image = RenderRowsImage(rows, face, RenderPhase{});
  EXPECT_EQ(image.Height, 48);
  EXPECT_EQ(image.At(639, 47), (face.Glyph(219)[15] & 1) != 0 ? 14 : 4);
  EXPECT_EQ(image.At(0, 0), 0);
}

// The window's renderer keeps an ARGB picture equal to the whole screen drawn afresh.
void ExpectSameAsFullImage(const std::vector<uint32_t>& pixels, const ScreenBuffer& screen, const VgaFace& face,
                           const RenderPhase& phase) {
  const IndexedImage image = RenderScreenImage(screen, face, phase);
  ASSERT_EQ(pixels.size(), image.Pixels.size());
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

}  // namespace
}  // namespace zarpo
