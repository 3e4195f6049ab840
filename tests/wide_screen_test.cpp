// Screens wider than the usual 80 columns: the screen's own width and the true colours of its cells,
// the scroll history bounded in cells, and a file whose SAUCE record asks for more columns shown on a
// screen of its width, with its status line where every status line is and the usual width after it.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/file_look.h"
#include "platform/screen_view.h"
#include "platform/window/vga_fonts.h"
#include "programs/quick/long_options.h"
#include "programs/quick/png_run.h"
#include "programs/quick/quick_viewer.h"
#include "sauce_bytes.h"
#include "test_support.h"

namespace zarpo {
namespace {

TEST(WideScreen, TheWidthIsTheScreensOwnAndAChangeBlanksIt) {
  ScreenBuffer screen;
  EXPECT_EQ(screen.Columns(), 80);
  screen.Put(5, 3, 'x', 0x1E);
  screen.Cursor().Column = 7;
  const struct {
    int Asked, Got;
  } cases[] = {{160, 160}, {2048, 2048}, {5000, kMaxScreenColumns}, {0, 1}, {81, 81}};
  for (const auto& test_case : cases) {
    screen.SetColumns(test_case.Asked);
    EXPECT_EQ(screen.Columns(), test_case.Got) << test_case.Asked;
    EXPECT_EQ(screen.Cells().size(), static_cast<size_t>(test_case.Got * screen.Rows())) << test_case.Asked;
    EXPECT_EQ(screen.Cursor().Column, 1);
    for (const Cell& cell : screen.Cells()) ASSERT_EQ(cell, (Cell{' ', 7})) << test_case.Asked;
  }
  // Each row is the width: the last cell of a row is just before the next row's first.
  screen.SetColumns(160);
  screen.Put(160, 1, 'e', 7);
  screen.Put(1, 2, 'n', 7);
  EXPECT_EQ(&screen.At(160, 1) + 1, &screen.At(1, 2));
  EXPECT_EQ(ScreenRowText(screen, 1), std::string(159, ' ') + "e");
}

TEST(WideScreen, TrueColoursHoldWhileTheirCellStays) {
  ScreenBuffer screen;
  EXPECT_FALSE(screen.HasTrueColours());
  screen.PutTrueColour(3, 2, 'T', 0xFF5555, 0x0000AA);
  const Cell put = screen.At(3, 2);
  EXPECT_EQ(put, (Cell{'T', 0x1C})) << "the nearest VGA colours: light red on blue";
  const TrueColour* colours = screen.ColoursOfCell(3, 2);
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->Foreground, 0xFF5555u);
  EXPECT_EQ(colours->Background, 0x0000AAu);
  EXPECT_EQ(screen.ColoursOfCell(4, 2), nullptr);
  // A prompt written over the cell shows in its attribute; the cell put back has its colours again.
  screen.Put(3, 2, 'P', 0x1F);
  EXPECT_EQ(screen.ColoursOfCell(3, 2), nullptr);
  screen.At(3, 2) = put;
  EXPECT_NE(screen.ColoursOfCell(3, 2), nullptr);
  // The colours go with the view and its copies; a clear drops them.
  const ScreenBuffer copy = ScreenView(screen).Copy();
  ASSERT_NE(copy.ColoursOfCell(3, 2), nullptr);
  EXPECT_EQ(copy.ColoursOfCell(3, 2)->Foreground, 0xFF5555u);
  screen.Clear(7);
  EXPECT_FALSE(screen.HasTrueColours());
}

TEST(WideScreen, ScrolledRowsTakeTheirTrueColoursIntoTheHistory) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  platform.SetScreenColumns(100);
  EXPECT_EQ(platform.WindowRight(), 100);
  platform.Screen().PutTrueColour(100, 2, '#', 0x123456, 0x654321);
  platform.MoveCursor(1, platform.ScreenRows());
  platform.ConsoleWrite(10);  // row 2 becomes row 1
  platform.ConsoleWrite(10);  // and goes into the history
  const TrueColour* on_screen_row1 = platform.Screen().ColoursOfCell(100, 1);
  EXPECT_EQ(on_screen_row1, nullptr);
  ASSERT_EQ(platform.History().Size(), 2u);
  EXPECT_EQ(platform.History().Columns(), 100);
  const Cell* row = platform.History().Row(1);
  const TrueColour* colours = TrueColourOf(platform.History().ColourRow(1), 99, row[99]);
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->Background, 0x654321u);
  EXPECT_EQ(platform.History().ColourRow(0)[99].Present, false);
  // A scrolled-back view shows it.
  const ScreenView back(platform.Screen(), platform.History(), 1);
  EXPECT_EQ(back.Columns(), 100);
  ASSERT_NE(back.ColoursOfCell(100, 1), nullptr);
  EXPECT_EQ(back.ColoursOfCell(100, 1)->Foreground, 0x123456u);
}

TEST(WideScreen, ACopyOfAnotherWidthBringsItsWidthAndAWholeTextWindow) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  ScreenCopy usual;
  platform.WriteAt(1, 1, 7, "usual");
  platform.SaveScreen(usual);
  platform.SetScreenColumns(300);
  platform.SetTextWindow(10, 2, 300, 20);
  platform.RestoreScreen(usual);
  EXPECT_EQ(platform.ScreenColumns(), 80);
  EXPECT_EQ(platform.WindowRight(), 80);
  EXPECT_EQ(platform.WindowLeft(), 1);
  EXPECT_EQ(platform.History().Columns(), 80);
  EXPECT_EQ(ScreenRowText(platform.Screen(), 1), "usual");
  platform.ConsoleWrite("x");  // within the screen
  EXPECT_EQ(platform.Screen().At(1, 1).Character, 'x');
}

TEST(WideScreen, TheHistoryKeepsTenThousandRowsOf80CellsWorth) {
  const struct {
    int Columns;
    size_t Kept;
  } cases[] = {{80, 10'000}, {40, 10'000}, {160, 5'000}, {2048, 390}, {1000, 800}};
  for (const auto& test_case : cases) {
    ScrollHistory history;
    history.SetColumns(test_case.Columns);
    const std::vector<Cell> row(static_cast<size_t>(test_case.Columns), Cell{'r', 7});
    for (size_t taken = 0; taken < test_case.Kept + 1500; ++taken) history.Append(row.data());
    EXPECT_EQ(history.Size(), test_case.Kept) << test_case.Columns;
    EXPECT_EQ(history.Taken(), test_case.Kept + 1500) << test_case.Columns;
    EXPECT_EQ(ScrollBackLimit(history), test_case.Kept) << test_case.Columns;
    EXPECT_EQ(history.Row(test_case.Kept - 1)[test_case.Columns - 1], (Cell{'r', 7})) << test_case.Columns;
  }
}

// A file whose record asks for this many columns.
std::string FileOfWidth(const std::string& art, uint16_t width) {
  RecordFields fields;
  fields.Width = width;
  return ArtWithSauce(art, fields);
}

struct ShownWidth {
  int Columns = 0;
  std::string FirstRow, SecondRow, BottomRow;
};

// Views the file to its end and gives the screen at its "Press any key!" wait.
ShownWidth ViewAndWait(EngineRig& rig, const std::string& bytes) {
  ShownWidth at_wait;
  rig.backend.OnPresent = [&](const ScreenBuffer& screen) {
    const std::string bottom = ScreenRowText(screen, screen.Rows());
    if (bottom.find("Press any key!") == std::string::npos) return;
    at_wait = {screen.Columns(), ScreenRowText(screen, 1), ScreenRowText(screen, 2), bottom};
  };
  rig.backend.ScheduleKey(0, ' ');
  rig.View(bytes);
  rig.backend.OnPresent = nullptr;
  return at_wait;
}

TEST(WideScreen, AFileThatAsksForMoreColumnsGetsThemForItsDisplayOnly) {
  const std::string line(170, 'A');
  const std::string bytes = FileOfWidth(line + "\r\nB", 160);

  EngineRig rig;
  const ShownWidth wide = ViewAndWait(rig, bytes);
  EXPECT_EQ(wide.Columns, 160);
  EXPECT_EQ(wide.FirstRow, std::string(160, 'A')) << "the row wraps at the 160th column";
  EXPECT_EQ(wide.SecondRow, std::string(10, 'A'));
  EXPECT_EQ(wide.BottomRow.rfind("art.ans", 0), 0u) << "the status line from column 1: " << wide.BottomRow;
  EXPECT_EQ(wide.BottomRow.find("Press any key!"), 64u);
  EXPECT_EQ(rig.platform.ScreenColumns(), 80) << "the usual width after the display";
  EXPECT_EQ(rig.platform.WindowRight(), 80);
  EXPECT_EQ(rig.Row(1), std::string(80, 'A')) << "what fits of the picture stays";

  // The usual 80 columns on request, and for a record that asks for 80 or for more than can be.
  LookChoices usual;
  usual.UsualColumns = true;
  rig.viewer.SetLookChoices(usual);
  const ShownWidth kept = ViewAndWait(rig, bytes);
  EXPECT_EQ(kept.Columns, 80);
  EXPECT_EQ(kept.FirstRow, std::string(80, 'A'));
  EXPECT_EQ(kept.SecondRow, std::string(80, 'A'));
  rig.viewer.SetLookChoices({});
  for (const uint16_t width : {80, 2049, 0}) {
    EXPECT_EQ(ViewAndWait(rig, FileOfWidth(line, width)).Columns, 80) << width;
  }
  EXPECT_EQ(ViewAndWait(rig, FileOfWidth(line, 2048)).Columns, 2048);
}

TEST(WideScreen, CursorMovesReachTheWideScreensLastColumn) {
  EngineRig rig;
  // ESC[250C stops at the last column; ESC[2;150H is on the screen.
  const ShownWidth moved = ViewAndWait(rig, FileOfWidth("\x1b[250Cx\r\n\x1b[2;150Hy", 200));
  EXPECT_EQ(moved.Columns, 200);
  EXPECT_EQ(moved.FirstRow, std::string(199, ' ') + "x");
  EXPECT_EQ(moved.SecondRow, std::string(149, ' ') + "y");
}

TEST(WideScreen, ThePngIsTheWholeWidth) {
  if (access((std::string(kConsoleFontDirectory) + "/default8x16.psf.gz").c_str(), R_OK) != 0) {
    GTEST_SKIP() << "console-data is not installed";
  }
  TempDir dir;
  // 30 rows of 160 columns, each with a full block in its 150th column: the top rows scroll away.
  std::string rows;
  for (int row = 1; row <= 30; ++row) rows += std::string(149, ' ') + "\xdb" + std::string(10, ' ');
  const std::string path = dir.Write("wide.ans", FileOfWidth(rows, 160));
  testing::internal::CaptureStderr();
  const int code = RunPicturesToPng("zarpoq", dir.Path() + "wide.png", {path}, RunQuickViewer, {}, kConsoleFontDirectory);
  EXPECT_EQ(code, 0) << testing::internal::GetCapturedStderr();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, (dir.Path() + "wide.png").c_str()), 0);
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
  EXPECT_EQ(image.width, 160u * 8);
  EXPECT_EQ(image.height, 30u * 16) << "every row, those that scrolled off the top too";
  for (const size_t y : {0u, 29u * 16 + 15}) {
    EXPECT_NE(pixels[y * image.width + 149 * 8 + 3], 0) << "the block in column 150, line " << y;
    EXPECT_EQ(pixels[y * image.width + 148 * 8 + 3], 0) << "the blank before it, line " << y;
  }
}

TEST(WideScreen, TheColumnsOption) {
  EXPECT_TRUE(ParseCommandLine({"--columns=80"}).Options.Look.UsualColumns);
  EXPECT_FALSE(ParseCommandLine({"--columns=auto"}).Options.Look.UsualColumns);
  EXPECT_EQ(ParseCommandLine({"--columns=160"}).Error, "--columns takes 80|auto, not \"160\"");
}

}  // namespace
}  // namespace zarpo
