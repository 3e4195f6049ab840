// PNG pictures: the writer (read back through libpng; a write that fails part-way, a directory or a
// device in the way leave no partial file), and the whole picture of a shown file: the rows that
// scrolled away, then the screen down to its last row that is not blank, in the file's look.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/window/picture_recorder.h"
#include "platform/window/png_writer.h"
#include "platform/window/vga_palette.h"
#include "programs/quick/png_run.h"
#include "programs/quick/quick_viewer.h"
#include "platform/window/picture_stretch.h"
#include "platform/window/screen_image.h"
#include "sauce_bytes.h"
#include "png_reading.h"
#include "test_support.h"

namespace zarpo {
namespace {

// The picture's size and its pixels line by line (palette indices), read a line at a time, without
// libpng's limit on the height.
struct PngLines {
  // Both stay 0 when the file cannot be opened, since the reader returns before it asks libpng for
  // anything.
  int Width = 0, Height = 0;
  // One byte a pixel, overwritten by each line read, so after the loop it holds the bottom line.
  // Keeping every line of a picture 640 wide and 1,000,016 lines high would take about 640 MB.
  std::vector<uint8_t> LastLine;
  // Becomes true only after libpng has read through to the end of the file, so a picture that is
  // cut short leaves it false. Check it before relying on the other fields.
  bool Whole = false;
};

// Reads row by row with libpng's low-level calls, where ReadRgbPng would hold the whole picture at
// three bytes a pixel, about 1.9 GB for the tallest one here.
PngLines ReadPngLines(const std::string& path) {
  PngLines lines;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return lines;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in any call of the block jumps back here with a value other than 0. The block
  // is then skipped, and the two clean-up calls below run on both paths.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    // Has to come before png_read_info, which checks the size in the header. libpng's usual limit
    // is 1,000,000 lines, and the tall picture has 1,000,016.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    // Spreads pixels stored in fewer than 8 bits to one byte each, so that LastLine is indexed by
    // x. Without it a picture of 4 bits a pixel would have pixels 16 and 17 in LastLine[8].
    png_set_packing(png);
    lines.Width = static_cast<int>(png_get_image_width(png, info));
    lines.Height = static_cast<int>(png_get_image_height(png, info));
    lines.LastLine.resize(static_cast<size_t>(lines.Width));
    for (int y = 0; y < lines.Height; ++y) png_read_row(png, lines.LastLine.data(), nullptr);
    png_read_end(png, nullptr);
    lines.Whole = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return lines;
}

// Stripes three pixels wide that move on by one colour on each line, so a shifted line or swapped
// axes would show. At y = 0, x = 0 to 2 gives 0, x = 3 gives 1 and x = 48 is back at 0; at y = 1,
// x = 0 gives 1.
IndexedImage StripedImage(int width, int height) {
  IndexedImage image;
  image.Width = width;
  image.Height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.Pixels.push_back(static_cast<uint8_t>((x / 3 + y) % 16));
  }
  return image;
}

// Counts files, directories and links alike, hidden names too, but does not go into
// subdirectories. The directory must exist, as the iterator throws otherwise.
size_t EntriesIn(const std::string& directory) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST(PngWriter, TheImageReadsBackInTheVgaPalette) {
  TempDir dir;
  const IndexedImage image = StripedImage(640, 48);
  std::string error;
  const std::string path = dir.Path() + "out.png";
  ASSERT_TRUE(WritePngFile(path, image, error)) << error;
  const auto read = ReadRgbPng(path);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->Width, 640);
  ASSERT_EQ(read->Height, 48);
  // Pixel i takes three bytes from i * 3. The pixel at x = 5, y = 1 is i = 645, so its bytes are
  // 1935 to 1937 and its colour is (5 / 3 + 1) % 16 = 2.
  for (size_t i = 0; i < image.Pixels.size(); ++i) {
    const Rgb& colour = kVgaPalette[image.Pixels[i]];
    ASSERT_EQ(read->Pixels[i * 3], colour.Red) << i;
    ASSERT_EQ(read->Pixels[i * 3 + 1], colour.Green) << i;
    ASSERT_EQ(read->Pixels[i * 3 + 2], colour.Blue) << i;
  }
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left";
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // A temporary file made with mkstemp can be read by its owner alone and would keep that mode
  // after a rename. The check expects a umask that leaves group reading on, such as 022.
  EXPECT_NE(status.st_mode & S_IRGRP, 0u) << "readable as a new file of the user's";
}

TEST(PngWriter, AFailedWriteLeavesTheOldFileAndNoPartialOne) {
  TempDir dir;
  const std::string path = dir.Write("out.png", "the picture before");
  // The disk fills up after the first 100 bytes.
  size_t written = 0;
  // Stands in for write(2) and counts across calls through the captured total. With calls of 60
  // and 70 bytes, the first is taken whole, the second is cut to 40, and the next one fails.
  const FileWrite disk_full = [&written](int fd, const void* data, size_t size) -> ssize_t {
    if (written >= 100) {
      // Set before the return because the error text is expected to carry the system's reason,
      // which the test looks for below.
      errno = ENOSPC;
      return -1;
    }
    // A short count is a normal result of write, so the writer has to call again for the rest
    // before it meets the error.
    const size_t part = std::min<size_t>(size, 100 - written);
    written += part;
    return ::write(fd, data, part);
  };
  std::string error;
  EXPECT_FALSE(WritePngFile(path, StripedImage(640, 400), error, disk_full));
  EXPECT_NE(error.find("No space left"), std::string::npos) << error;
  // Shows that the failure really came part-way: the picture needed more than 100 bytes, and those
  // 100 went somewhere other than the old file.
  EXPECT_EQ(written, 100u);
  EXPECT_EQ(ReadAll(path), "the picture before");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "the temporary file is removed";
}

// Three targets that must be refused: a directory, a link to a device, and a name in a directory
// that does not exist. Each has to give false and a reason, and what stood there before must be
// untouched.
TEST(PngWriter, OnlyARegularFileIsReplaced) {
  TempDir dir;
  const std::string directory = dir.Path() + "in-the-way";
  mkdir(directory.c_str(), 0755);
  // Gives the directory some content, so that the check after the loop can tell whether it was
  // emptied or replaced.
  dir.Write("in-the-way/keep", "x");
  const std::string device = dir.Path() + "device";
  // Writing through this link would appear to succeed and lose the picture, while a rename over it
  // would put a file in the link's place.
  ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
  for (const std::string& path : {directory, device, dir.Path() + "no-such-directory/out.png"}) {
    std::string error;
    EXPECT_FALSE(WritePngFile(path, StripedImage(8, 8), error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_EQ(ReadAll(directory + "/keep"), "x");
  // The directory and the link. The file inside the directory is not counted, and a leftover
  // temporary file would make it 3.
  EXPECT_EQ(EntriesIn(dir.Path()), 2u);
  struct stat status {};
  // lstat looks at the link itself; stat would follow it and report the device.
  EXPECT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST(PictureRows, ScrolledRowsThenTheScreenDownToItsLastRowThatIsNotBlank) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  for (int line = 1; line <= 30; ++line) platform.ConsoleWriteLine("line " + std::to_string(line));
  platform.WriteAt(1, 25, 0x10, " ");  // a blank on blue is not blank
  const PictureRows rows(platform.History(), platform.Screen());
  ASSERT_EQ(rows.Count(), 6u + 25u) << "30 lines and the empty row after them scroll 6 rows away";
  EXPECT_EQ(rows.Row(0)[5].Character, '1');
  EXPECT_EQ(rows.Row(5)[5].Character, '6');
  EXPECT_EQ(rows.Row(6)[5].Character, '7');
  EXPECT_EQ(rows.Row(30)[0].Attribute, 0x10);

  // A screen left blank: the scrolled rows alone.
  platform.FillArea(1, 1, 80, 25, 0x07, ' ');
  // FillArea blanks the cells without scrolling, so the history still has its 6 rows and no row of
  // the screen is added.
  EXPECT_EQ(PictureRows(platform.History(), platform.Screen()).Count(), 6u);

  // A window narrower than the screen, or below its top row, scrolls nothing off the screen.
  platform.History().Clear();
  // The window starts at row 2, so the row that scrolls out of it was not the top of the screen.
  // The second window starts at column 2 and so does not cover whole rows. Neither may add to the
  // history.
  platform.SetTextWindow(1, 2, 80, 25);
  for (int line = 0; line < 30; ++line) platform.ConsoleWriteLine("x");
  platform.SetTextWindow(2, 1, 80, 25);
  for (int line = 0; line < 30; ++line) platform.ConsoleWriteLine("y");
  // Blanks what the two loops left on the screen, so that any text still in the picture would have
  // to come from the history.
  platform.FillArea(1, 1, 80, 25, 0x07, ' ');
  const PictureRows blank(platform.History(), platform.Screen());
  // The count does not go down to 0, which would be a picture without height. Because a single
  // kept row would also count 1, the row itself is checked to be blank.
  ASSERT_EQ(blank.Count(), 1u) << "a blank picture is one blank row";
  EXPECT_TRUE(IsBlankRow(blank.Row(0), kScreenColumns));
}

TEST(ScrollHistory, KeepsTheNewestRowsUpToItsLimitAcrossBlocks) {
  ScrollHistory history(2500);
  CellRow row{};
  // Two cells together hold the row's number, as one byte cannot count to 5000. Row 3023 has
  // character 11 and attribute 12, since 12 * 251 + 11 = 3023.
  for (int taken = 0; taken < 5000; ++taken) {
    row[0].Character = static_cast<uint8_t>(taken % 251);
    row[79].Attribute = static_cast<uint8_t>(taken / 251);
    history.Append(row.data());
  }
  ASSERT_EQ(history.Size(), 2500u);
  EXPECT_EQ(history.Taken(), 5000u);
  // With 5000 rows taken and 2500 kept, index 0 is the oldest one left, number 2500, and index
  // 2499 is the newest, number 4999.
  for (size_t index : {size_t{0}, size_t{523}, size_t{1499}, size_t{2499}}) {
    const int taken = static_cast<int>(2500 + index);
    EXPECT_EQ(history.Row(index)[0].Character, taken % 251) << index;
    EXPECT_EQ(history.Row(index)[79].Attribute, taken / 251) << index;
  }
  // A lower limit takes effect at once and drops the oldest rows: numbers 4990 to 4999 remain.
  history.SetLimit(10);
  ASSERT_EQ(history.Size(), 10u);
  EXPECT_EQ(history.Row(0)[0].Character, 4990 % 251);
  history.Clear();
  EXPECT_EQ(history.Size(), 0u);
  // Taken counts rows already dropped as well, so it was 5000 while 2500 were kept; clearing
  // starts that count again too.
  EXPECT_EQ(history.Taken(), 0u);
}

// The quick viewer with --png on files in a temporary directory.
struct PictureRun {
  TempDir dir;
  // Checks the exit code and returns what was written to stderr, so an empty string means that
  // nothing was reported. A wrong code is noted without stopping the test, along with the captured
  // text.
  std::string Run(const std::string& output, const std::vector<std::string>& arguments, int expected_code = 0,
                  const LookChoices& look = {}) {
    // GoogleTest allows one capture of stderr at a time, so this must be ended before another
    // begins, and Run cannot be called inside a capture.
    testing::internal::CaptureStderr();
    const int code = RunPicturesToPng("zarpoq", output, arguments, RunQuickViewer, look, kConsoleFontDirectory);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, expected_code) << errors;
    return errors;
  }
};

// Tests that draw glyphs are skipped when this font cannot be read, as the result would then
// depend on the machine.
bool HaveConsoleData() {
  return access((std::string(kConsoleFontDirectory) + "/default8x16.psf.gz").c_str(), R_OK) == 0;
}

TEST(PictureRun, HeightsFollowTheArtsLinesAndSeveralFilesGoToADirectory) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  PictureRun run;
  // The last line end leaves the cursor on an empty 61st row, which is not part of the picture: 60
  // rows of 16 lines make 960.
  std::string long_art = "\x1b[1;33m";
  for (int line = 1; line <= 60; ++line) long_art += "line " + std::to_string(line) + "\r\n";
  run.dir.Write("long.ans", long_art);
  // The empty second row stays because text follows it, while the empty rows at the end are cut.
  // That leaves 3 rows, 48 lines.
  run.dir.Write("short.ans", "\x1b[31mred\r\n\r\nthird row\x1b[0m\r\n\r\n\r\n");
  run.dir.Write("page.ans", "top\r\n\x05more");  // a page mark never waits
  EXPECT_EQ(run.Run(run.dir.Path() + "long.png", {run.dir.Path() + "long.ans", "/S300", "/F"}), "");
  const auto long_picture = ReadRgbPng(run.dir.Path() + "long.png");
  ASSERT_TRUE(long_picture);
  EXPECT_EQ(long_picture->Width, 640);
  EXPECT_EQ(long_picture->Height, 60 * 16);

  // The files' folders are kept under the directory, an absolute one's from its root.
  EXPECT_EQ(run.Run(run.dir.Path() + "pngs/", {run.dir.Path() + "*.ans"}), "");
  // Path() is absolute and ends in a slash, so for /tmp/a/ the pictures are in /tmp/a/pngs/tmp/a/.
  const std::string kept = run.dir.Path() + "pngs" + run.dir.Path();
  const auto short_picture = ReadRgbPng(kept + "short.ans.png");
  ASSERT_TRUE(short_picture);
  EXPECT_EQ(short_picture->Height, 3 * 16);
  EXPECT_TRUE(ReadRgbPng(kept + "long.ans.png"));
  EXPECT_TRUE(ReadRgbPng(kept + "page.ans.png"));
  EXPECT_EQ(EntriesIn(kept), 3u);
}

// 9-dot cells make the picture 720 wide; the legacy aspect stretches its lines by 1.2 or 1.35, each
// line of the unstretched picture drawn once or twice; the options decide over the record.
TEST(PictureRun, LetterSpacingAspectAndFontAsTheRecordOrTheOptionsAsk) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  std::string error;
  const auto fonts = LoadVgaFonts(kConsoleFontDirectory, error);
  ASSERT_TRUE(fonts) << error;
  PictureRun run;
  // 30 rows: a frame of line-drawing glyphs across the whole width, then Cyrillic bytes in a box.
  std::string art = "\x1b[1;36m";
  // No line ends: 80 bytes fill a row and the next byte wraps. Byte 80 is a different letter in
  // code pages 866 and 437, so a wrong font shows. In 9-dot cells a VGA repeats the eighth dot for
  // C0 to DF, which covers C4 and DB but not 80.
  for (int row = 1; row <= 30; ++row) art += std::string(80, row == 1 ? '\xc4' : row % 2 == 0 ? '\x80' : '\xdb');
  // Builds the same art with the same font name each time, so the cases differ in the flag byte
  // and the options alone.
  const auto with_flags = [&](uint8_t flags) {
    RecordFields fields;
    fields.Flags = flags;
    fields.FontName = "IBM VGA 866";
    return ArtWithSauce(art, fields);
  };
  // Contradicts the record in spacing, aspect and font at once, so the last case fails if any of
  // the three is still taken from the record.
  LookChoices square_eight;
  square_eight.Spacing = SpacingChoice::Eight;
  square_eight.Aspect = AspectChoice::Square;
  square_eight.Font = "IBM VGA";
  const struct {
    const char* Name;
    // Letter spacing starts at bit 1, where 2 asks for 9 dots, and the aspect at bit 3, where 1
    // asks for the legacy one. Both together are 4 + 8 = 12.
    uint8_t Flags;
    LookChoices Choices;
    // 80 cells of 8 or 9 dots are 640 or 720 wide. 30 rows of 16 lines are 480 high, stretched to
    // 480 * 1.2 = 576 with 8 dots and 480 * 1.35 = 648 with 9.
    int Width, Height;
    // The code page and the letter spacing are read from here to draw the expected picture.
    FileLook Look;
  } cases[] = {
      {"no preference", 0, {}, 640, 480, {false, 8, false, 866}},
      {"9 dots", 2 << 1, {}, 720, 480, {false, 9, false, 866}},
      {"legacy aspect", 1 << 3, {}, 640, 576, {false, 8, true, 866}},
      {"9 dots, legacy aspect", 2 << 1 | 1 << 3, {}, 720, 648, {false, 9, true, 866}},
      {"the options over the record", 2 << 1 | 1 << 3, square_eight, 640, 480, {false, 8, false, 437}},
  };
  for (const auto& test_case : cases) {
    const std::string path = run.dir.Write("look.ans", with_flags(test_case.Flags));
    EXPECT_EQ(run.Run(run.dir.Path() + "look.png", {path}, 0, test_case.Choices), "") << test_case.Name;
    const auto picture = ReadRgbPng(run.dir.Path() + "look.png");
    ASSERT_TRUE(picture) << test_case.Name;
    EXPECT_EQ(picture->Width, test_case.Width) << test_case.Name;
    ASSERT_EQ(picture->Height, test_case.Height) << test_case.Name;
    // Against the offscreen rendering of the same rows, stretched by the row map.
    std::vector<CellRow> rows(30);
    // Rebuilds the cells from the art itself. The 7 skipped bytes are the colour sequence, and
    // 0x0B is what it sets: cyan, 3, with 8 added for bold.
    for (int row = 0; row < 30; ++row) {
      for (int column = 0; column < 80; ++column) {
        rows[static_cast<size_t>(row)][static_cast<size_t>(column)] =
            Cell{static_cast<uint8_t>(art[7 + static_cast<size_t>(row * 80 + column)]), 0x0B};
      }
    }
    const IndexedImage cells = RenderRowsImage(rows, fonts->ForRows(25, test_case.Look.CodePage), RenderPhase{},
                                               test_case.Look.LetterSpacing);
    // Ends both pixel loops after three differences, as a wrong font would otherwise report many
    // thousands.
    int wrong = 0;
    for (int y = 0; y < picture->Height && wrong < 3; ++y) {
      // Leads from a line of the stretched picture back to the line of the plain rendering that it
      // repeats, so one comparison serves both aspects.
      const int line = PictureLineOf(y, cells.Height, picture->Height);
      for (int x = 0; x < picture->Width && wrong < 3; ++x) {
        const Rgb expected = kVgaPalette[cells.At(x, line)];
        const uint8_t* got = &picture->Pixels[static_cast<size_t>((y * picture->Width + x) * 3)];
        if (got[0] != expected.Red || got[1] != expected.Green || got[2] != expected.Blue) {
          ADD_FAILURE() << test_case.Name << ": pixel " << x << "," << y;
          ++wrong;
        }
      }
    }
  }
}

TEST(PictureRun, AFileThatCannotBeWrittenIsNamedAndTheRunGoesOn) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  PictureRun run;
  run.dir.Write("a.ans", "first");
  run.dir.Write("b.ans", "second");
  // The pictures keep the files' folders: the absolute ones from their root.
  const std::string kept = run.dir.Path() + "out" + run.dir.Path();
  // This also makes "out" itself, so the run finds a directory there although its name is given
  // without a closing slash.
  std::filesystem::create_directories(kept + "a.ans.png");  // a directory in the way
  const std::string errors = run.Run(run.dir.Path() + "out", {run.dir.Path() + "*.ans"}, 1);
  EXPECT_NE(errors.find("a.ans.png"), std::string::npos) << errors;
  // One line end means one report: the file that failed is named once and the other adds nothing.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_TRUE(ReadRgbPng(kept + "b.ans.png")) << "the other file is still written";

  // One PNG named for several files: the first is written, the second is not put over it.
  const std::string one_file_errors = run.Run(run.dir.Path() + "one.png", {run.dir.Path() + "*.ans"}, 1);
  // The matches come in name order, so a.ans takes the one name and b.ans is the file refused.
  EXPECT_NE(one_file_errors.find("b.ans"), std::string::npos) << one_file_errors;
  EXPECT_TRUE(ReadRgbPng(run.dir.Path() + "one.png"));

  // Nothing to show: the missing file named in one line, as the screen that reports it is not shown.
  const std::string nothing = run.Run(run.dir.Path() + "none.png", {run.dir.Path() + "missing.ans"}, 1);
  EXPECT_EQ(nothing, "zarpoq: " + run.dir.Path() + "missing.ans: no such file\n");
  // Nothing named at all: said so.
  const std::string no_file = run.Run(run.dir.Path() + "none.png", {"/M"}, 1);
  EXPECT_NE(no_file.find("no file was shown"), std::string::npos) << no_file;
  EXPECT_EQ(std::count(no_file.begin(), no_file.end(), '\n'), 1) << no_file;
}

TEST(PictureRun, TheBlinkBitIsABrightBackgroundInIceColoursAndTheGlyphOtherwise) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  PictureRun run;
  // Blink, blue background and brown make the attribute 0x80 + 0x10 + 6 = 0x96. Read as iCE
  // colours, its upper half is background 9, bright blue; otherwise it is background 1 with the
  // blink bit set.
  const std::string art = run.dir.Write("blink.ans", "\x1b[5;44;33m\xdd");  // the left half block
  const struct {
    BlinkChoice Blink;
    Rgb Background;
  } cases[] = {{BlinkChoice::Ice, kVgaPalette[9]}, {BlinkChoice::Blink, kVgaPalette[1]}};
  for (const auto& test_case : cases) {
    const std::string output = run.dir.Path() + "blink.png";
    LookChoices look;
    look.Blink = test_case.Blink;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunPicturesToPng("zarpoq", output, {art}, RunQuickViewer, look, kConsoleFontDirectory), 0);
    testing::internal::GetCapturedStderr();
    const auto picture = ReadRgbPng(output);
    ASSERT_TRUE(picture);
    // Points at the red byte of a pixel, with green and blue after it. The 640 holds because the
    // art asks for no 9-dot cells.
    const auto at = [&](int x, int y) { return &picture->Pixels[static_cast<size_t>((y * 640 + x) * 3)]; };
    EXPECT_EQ(at(1, 8)[2], kVgaPalette[6].Blue) << "the glyph is shown in brown";
    EXPECT_EQ(at(1, 8)[1], kVgaPalette[6].Green);
    // The glyph fills dots 0 to 3 of the cell, so x = 1 lies in it and x = 6 beside it; y = 8 is
    // half-way down the row.
    EXPECT_EQ(at(6, 8)[2], test_case.Background.Blue) << "the right half is the background";
    EXPECT_EQ(at(6, 8)[0], test_case.Background.Red);
  }
}

TEST(PictureRun, APictureOfMoreThanAMillionLinesIsWrittenWholeAndOneOfMoreThanAMillionRowsIsRefused) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  PictureRun run;
  std::string tall;
  // 62,500 line ends put the cursor on row 62,501. At 16 lines a row that is 1,000,016 lines, just
  // over a million.
  for (int row = 1; row < 62'501; ++row) tall += "\r\n";
  tall += "\x1b[1;31m\xdb";  // a bright red block on the last row
  EXPECT_EQ(run.Run(run.dir.Path() + "tall.png", {run.dir.Write("tall.ans", tall)}), "");
  const PngLines lines = ReadPngLines(run.dir.Path() + "tall.png");
  ASSERT_TRUE(lines.Whole);
  EXPECT_EQ(lines.Width, 640);
  ASSERT_EQ(lines.Height, 62'501 * 16);
  // Index 12 is red, 4, with 8 added for bold. Pixel 8 begins the next cell, which is empty and so
  // black.
  EXPECT_EQ(lines.LastLine[0], 12) << "the block's last line";
  EXPECT_EQ(lines.LastLine[8], 0);

  std::string taller;
  for (size_t row = 0; row < kMaxPictureRows + 30; ++row) taller += "x\r\n";
  const std::string errors =
      run.Run(run.dir.Path() + "out/", {run.dir.Write("taller.ans", taller)}, 1);
  EXPECT_NE(errors.find("taller.ans: not written: the picture is taller than 1000000 rows"), std::string::npos)
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // The count takes in folders too, so the refused picture has not even left the folders its file
  // would have been kept in.
  EXPECT_EQ(EntriesIn(run.dir.Path() + "out"), 0u) << "no file is left";
}

TEST(PictureRun, ALineFeedAloneGoesToColumnOneUnlessThePcRuleIsChosen) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  PictureRun run;
  const std::string art = run.dir.Write("lf.ans", "\xdb\n\xdb\n");  // full blocks
  // After a bare line feed the second block starts at x = 0 by the automatic choice, but at x = 8
  // by the PC rule, which moves down and keeps the column.
  for (const auto& [choice, block_x] : {std::pair{LineFeedChoice::Auto, 0}, std::pair{LineFeedChoice::Pc, 8}}) {
    const std::string output = run.dir.Path() + "lf.png";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunPicturesToPng("zarpoq", output, {art}, RunQuickViewer, {}, kConsoleFontDirectory, choice), 0);
    testing::internal::GetCapturedStderr();
    const auto picture = ReadRgbPng(output);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Height, 2 * 16);
    const auto grey = [&](int x, int y) { return picture->Pixels[static_cast<size_t>((y * 640 + x) * 3)] != 0; };
    EXPECT_TRUE(grey(block_x + 4, 24)) << "the second block";
    EXPECT_FALSE(grey(8 - block_x + 4, 24)) << "nothing beside it";
  }
}

TEST(PictureRun, PictureArgumentsReplaceTheSwitchesThatWaitOrPlay) {
  // Switches for speed, waiting and playing go whatever their case, and /N0 and /M are put at the
  // end. The rest keeps its order, and /x/y.ans stays a file although it begins with a slash like
  // a switch.
  EXPECT_EQ(PictureRunArguments({"a.ans", "/s2400", "/N5", "/m", "/F", "/B", "/T27", "/x/y.ans"}),
            (std::vector<std::string>{"a.ans", "/B", "/T27", "/x/y.ans", "/N0", "/M"}));
}

}  // namespace
}  // namespace zarpo
