// Thumbnails: the size of a scaled-down picture, the box filter's mean colours, and the quick viewer's
// --png --thumbnail run, which writes the top of the one file's picture or, on any failure, nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/vga_palette.h"
#include "platform/window/thumbnail.h"
#include "platform/window/vga_fonts.h"
#include "programs/quick/png_run.h"
#include "programs/quick/quick_viewer.h"
#include "png_reading.h"
#include "test_support.h"

namespace zarpo {
namespace {

// A colour as red, green and blue, which the checks compare and print.
using Colour = std::array<int, 3>;

Colour ColourOf(const Rgb& colour) { return {colour.Red, colour.Green, colour.Blue}; }

Colour VgaColour(size_t index) { return ColourOf(kVgaPalette[index]); }

Colour ColourAt(const RgbImage& image, int x, int y) {
  const uint8_t* pixel = &image.Pixels[static_cast<size_t>((y * image.Width + x) * 3)];
  return {pixel[0], pixel[1], pixel[2]};
}

IndexedImage ImageOf(int width, int height, const std::function<uint8_t(int x, int y)>& index) {
  IndexedImage image;
  image.Width = width;
  image.Height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.Pixels.push_back(index(x, y));
  }
  return image;
}

TEST(Thumbnail, TheLongerSideBecomesTheSizeAndNothingIsEnlarged) {
  const struct {
    int Width, Height, Size;
    int ExpectedWidth, ExpectedHeight;
  } cases[] = {
      {640, 400, 128, 128, 80},   {720, 540, 256, 256, 192}, {400, 640, 128, 80, 128},
      {640, 48, 128, 128, 10},    // 9.6 lines round to 10
      {640, 1, 128, 128, 1},      // never less than one line
      {640, 400, 640, 640, 400},  {640, 400, 1000, 640, 400},
  };
  for (const auto& test_case : cases) {
    const ThumbnailSize size = ThumbnailSizeOf(test_case.Width, test_case.Height, test_case.Size);
    EXPECT_EQ(size.Width, test_case.ExpectedWidth) << test_case.Width << "x" << test_case.Height;
    EXPECT_EQ(size.Height, test_case.ExpectedHeight) << test_case.Width << "x" << test_case.Height;
  }
}

// Each thumbnail pixel is the mean of the picture's pixels under it, a pixel that lies across two of
// them counted in each by the part that lies there.
TEST(Thumbnail, EachPixelIsTheMeanColourOfThePartItCovers) {
  // White, black, white, three pixels into two: each of the two covers one white and half the black.
  const IndexedImage stripes = ImageOf(3, 1, [](int x, int) { return x == 1 ? 0 : 15; });
  const RgbImage halves = ThumbnailOf(PictureOf(stripes), 2);
  ASSERT_EQ(halves.Width, 2);
  ASSERT_EQ(halves.Height, 1);
  EXPECT_EQ(ColourAt(halves, 0, 0), (Colour{0xAA, 0xAA, 0xAA}));  // 255 x 1 / 1.5
  EXPECT_EQ(ColourAt(halves, 1, 0), (Colour{0xAA, 0xAA, 0xAA}));

  // Blocks of one colour keep it exactly; a block across two colours is their mean.
  const IndexedImage quarters = ImageOf(8, 4, [](int x, int y) { return y < 2 ? (x < 4 ? 4 : 1) : (x < 2 ? 14 : 2); });
  const RgbImage small = ThumbnailOf(PictureOf(quarters), 4);
  ASSERT_EQ(small.Width, 4);
  ASSERT_EQ(small.Height, 2);
  EXPECT_EQ(ColourAt(small, 0, 0), VgaColour(4));
  EXPECT_EQ(ColourAt(small, 1, 0), VgaColour(4));
  EXPECT_EQ(ColourAt(small, 3, 0), VgaColour(1));
  EXPECT_EQ(ColourAt(small, 0, 1), VgaColour(14));
  EXPECT_EQ(ColourAt(small, 3, 1), VgaColour(2));

  // A picture in a file's own palette, and one in true colour, keep their colours.
  IndexedPicture own_palette = PictureOf(quarters);
  own_palette.Palette[4] = Rgb{0x12, 0x34, 0x56};
  EXPECT_EQ(ColourAt(ThumbnailOf(own_palette, 4), 0, 0), (Colour{0x12, 0x34, 0x56}));
  IndexedPicture true_colour;
  true_colour.Width = 4;
  true_colour.Height = 2;
  true_colour.TrueColour = true;
  true_colour.FillLine = [](int y, uint8_t* pixels) {
    for (int x = 0; x < 4; ++x) {
      pixels[x * 3] = static_cast<uint8_t>(x < 2 ? 200 : 10);
      pixels[x * 3 + 1] = static_cast<uint8_t>(y * 100);
      pixels[x * 3 + 2] = 7;
    }
  };
  const RgbImage true_small = ThumbnailOf(true_colour, 2);
  ASSERT_EQ(true_small.Width, 2);
  ASSERT_EQ(true_small.Height, 1);
  EXPECT_EQ(ColourAt(true_small, 0, 0), (Colour{200, 50, 7}));
  EXPECT_EQ(ColourAt(true_small, 1, 0), (Colour{10, 50, 7}));

  // A picture within the size is copied pixel for pixel.
  const IndexedImage checkers = ImageOf(5, 3, [](int x, int y) { return static_cast<uint8_t>((x + y) % 16); });
  const RgbImage same = ThumbnailOf(PictureOf(checkers), 100);
  ASSERT_EQ(same.Width, 5);
  ASSERT_EQ(same.Height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(ColourAt(same, x, y), VgaColour(static_cast<size_t>(x + y))) << x << "," << y;
  }
}

// The quick viewer with --png=OUT --thumbnail=SIZE on files in a temporary directory.
struct ThumbnailRun {
  TempDir dir;
  std::string Run(const std::string& output, const std::vector<std::string>& arguments, int size,
                  int expected_code) {
    testing::internal::CaptureStderr();
    const int code = RunPicturesToPng("zarpoq", output, arguments, RunQuickViewer, {}, kConsoleFontDirectory,
                                      LineFeedChoice::Auto, std::nullopt, size);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, expected_code) << errors;
    return errors;
  }
};

bool HaveConsoleData() {
  return access((std::string(kConsoleFontDirectory) + "/default8x16.psf.gz").c_str(), R_OK) == 0;
}

// Rows on a red background, then more on a blue one, and the first screen is what the thumbnail shows.
std::string BandedArt(int red_rows, int blue_rows) {
  std::string art;
  for (int row = 0; row < red_rows + blue_rows; ++row) {
    art += row < red_rows ? "\x1b[41m" : "\x1b[44m";
    art += std::string(80, ' ');
  }
  return art + "\x1b[0m";
}

TEST(ThumbnailRun, ThePicturesTopScreenGoesToTheFileWhateverItsName) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  ThumbnailRun run;
  const struct {
    const char* Name;
    int RedRows, BlueRows, Size;
    int Width, Height;
  } cases[] = {
      {"taller than a screen: its first 25 rows", 25, 40, 128, 128, 80},
      {"three rows", 2, 1, 64, 64, 5},  // 640x48 at 64: 4.8 lines
      {"no larger than asked", 25, 0, 2000, 640, 400},
  };
  for (const auto& test_case : cases) {
    const std::string art = run.dir.Write("art.ans", BandedArt(test_case.RedRows, test_case.BlueRows));
    const std::string output = run.dir.Path() + "thumbnail-without-extension";
    EXPECT_EQ(run.Run(output, {art}, test_case.Size, 0), "") << test_case.Name;
    const std::optional<RgbImage> thumbnail = ReadRgbPng(output);
    ASSERT_TRUE(thumbnail) << test_case.Name;
    EXPECT_EQ(thumbnail->Width, test_case.Width) << test_case.Name;
    ASSERT_EQ(thumbnail->Height, test_case.Height) << test_case.Name;
    EXPECT_EQ(ColourAt(*thumbnail, 0, 0), VgaColour(4)) << test_case.Name;
    const Colour bottom = ColourAt(*thumbnail, test_case.Width - 1, test_case.Height - 1);
    EXPECT_EQ(bottom, VgaColour(test_case.BlueRows > 0 && test_case.RedRows < 25 ? 1 : 4)) << test_case.Name;
  }
}

TEST(ThumbnailRun, AnyFailureWritesNothingAndEndsWithCodeOne) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  ThumbnailRun run;
  run.dir.Write("a.ans", BandedArt(3, 0));
  run.dir.Write("b.ans", BandedArt(3, 0));
  mkdir((run.dir.Path() + "folder").c_str(), 0755);
  const std::string kept = run.dir.Write("kept", "what was there");
  const struct {
    const char* Name;
    std::string Output;
    std::vector<std::string> Arguments;
  } cases[] = {
      {"no such file", kept, {run.dir.Path() + "missing.ans"}},
      {"a directory", kept, {run.dir.Path() + "folder"}},
      {"two files", kept, {run.dir.Path() + "*.ans"}},
      {"the output is a directory", run.dir.Path() + "folder", {run.dir.Path() + "a.ans"}},
      {"the output's directory is missing", run.dir.Path() + "none/thumbnail", {run.dir.Path() + "a.ans"}},
  };
  for (const auto& test_case : cases) {
    const std::string errors = run.Run(test_case.Output, test_case.Arguments, 128, 1);
    EXPECT_NE(errors, "") << test_case.Name;
    EXPECT_EQ(ReadAll(kept), "what was there") << test_case.Name;
  }
  // Beside the inputs and the kept file, nothing was made: no picture, no temporary file.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(run.dir.Path())) ++entries;
  EXPECT_EQ(entries, 4u);
  size_t in_folder = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(run.dir.Path() + "folder")) ++in_folder;
  EXPECT_EQ(in_folder, 0u);
}

}  // namespace
}  // namespace zarpo
