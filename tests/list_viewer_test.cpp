// The list viewer as a whole on the headless back end: the splash screen and its key panel on 25 and
// 50 rows, in colour and monochrome, the pick list over them, and the usage screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include "browser/browser.h"
#include "programs/quick/failure_report.h"
#include "programs/list/list_viewer.h"
#include "programs/list/splash_image.h"
#include "test_support.h"

namespace zarpo {
namespace {

// Runs zarpol in a temporary directory of art, keeping the frame presented while the list waits
// for its first key.
struct ListViewerRig {
  // Members are built in the order they are declared: the platform needs the back end, and the
  // viewer needs the platform. Keep that order when adding members.
  HeadlessBackend backend;
  Platform platform{backend, backend};
  Viewer viewer{platform};
  TempDir dir;
  // Read before the constructor body changes the directory. The destructor goes back there before
  // dir is destroyed, and because the current directory belongs to the whole process, later tests
  // depend on that.
  std::string previous_directory = std::filesystem::current_path().string();
  // One copy per presented screen, oldest first, so back() is the last one the run presented.
  std::vector<ScreenBuffer> frames;
  FailureReport failures{"zarpol"};

  ListViewerRig() {
    // Unreadable files that the viewer reports end up in failures, where tests read them with
    // Text() or Empty().
    viewer.SetUnreadableReport(failures.Collector());
    // The names cover a lower-case and an upper-case extension, one that must not be listed, and a
    // directory. The list shows them as "..", sub, one.ans, two.ANS, and the tests count their
    // Down keys by that order.
    dir.Write("one.ans", "\x1b[2J\x1b[1;31mONE");
    dir.Write("two.ANS", "TWO");
    dir.Write("notes.txt", "not listed");
    std::filesystem::create_directory(dir.Path() + "sub");
    std::filesystem::current_path(dir.Path());
    // The hook captures this, so a rig must stay where it was built.
    backend.OnPresent = [this](const ScreenBuffer& screen) { frames.push_back(screen); };
  }
  ~ListViewerRig() { std::filesystem::current_path(previous_directory); }

  int Run(std::vector<std::string> arguments) { return RunListViewer(platform, viewer, arguments); }
  std::string Row(int row) const { return ScreenRowText(platform.Screen(), row); }
  // Only the length of like is used, so a test can pass the expected text itself and read just as
  // many cells.
  static std::string Text(const ScreenBuffer& screen, int column, int row, std::string_view like) {
    return Text(screen, column, row, like.size());
  }
  // The bytes are returned as the cells hold them, with no conversion to UTF-8.
  static std::string Text(const ScreenBuffer& screen, int column, int row, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(screen.At(column + static_cast<int>(i), row).Character);
    return text;
  }
};

// The panel fills columns 1 to 79 from rows - 5 to rows - 1: rows 20 to 24 on a 25-row screen, 45
// to 49 on a 50-row one. Its ground is cyan (48), with 49 for the blue title and 63 for white key
// names.
void ExpectKeyPanel(const ScreenBuffer& screen, int rows) {
  EXPECT_EQ(screen.At(1, rows - 5), (Cell{201, 11}));
  EXPECT_EQ(screen.At(79, rows - 1), (Cell{188, 11}));
  EXPECT_EQ(screen.At(2, rows - 4), (Cell{' ', 48}));
  EXPECT_EQ(screen.At(78, rows - 2), (Cell{' ', 48}));
  const std::string title = "Z A R P O   L i s t   V i e w e r  :  Free art viewer by the ZARPO crew";
  EXPECT_EQ(ListViewerRig::Text(screen, 5, rows - 4, title), title);
  EXPECT_EQ(screen.At(5, rows - 4).Attribute, 49);
  const std::string help = "F1  : Help                ATL-C : Change Drive\\Directory\\File Mask";
  EXPECT_EQ(ListViewerRig::Text(screen, 8, rows - 3, help), help);
  EXPECT_EQ(screen.At(8, rows - 3).Attribute, 63);
  // Column 10 is the blank just after "F1", which shows that the highlight ends with the key's
  // name.
  EXPECT_EQ(screen.At(10, rows - 3).Attribute, 48);
  const std::string exit = "ESC : Exit                SPACE BAR : Expand Directory Listing ";
  EXPECT_EQ(ListViewerRig::Text(screen, 8, rows - 2, exit), exit);
  EXPECT_EQ(screen.At(34, rows - 2).Attribute, 63) << "SPACE BAR highlighted";
}

TEST(ListViewer, SplashKeyPanelAndPickListOn25Rows) {
  ListViewerRig rig;
  EXPECT_EQ(rig.Run({"/M"}), 0);
  // back() on an empty vector is undefined, so the test has to stop here if nothing was presented.
  ASSERT_FALSE(rig.frames.empty());
  const ScreenBuffer& listing = rig.frames.back();  // the list waiting for its key
  ExpectKeyPanel(listing, 25);
  // The pick list: a one-column box in columns 1-16 from row 1 to row 19, the path on its frame.
  EXPECT_EQ(listing.At(1, 1).Character, 201);
  EXPECT_EQ(listing.At(16, 19).Character, 188);
  EXPECT_EQ(ListViewerRig::Text(listing, 2, 2, 14), " ..           ");
  EXPECT_EQ(ListViewerRig::Text(listing, 2, 3, 14), " sub          ");
  EXPECT_EQ(ListViewerRig::Text(listing, 2, 4, 14), " one.ans      ");
  EXPECT_EQ(ListViewerRig::Text(listing, 2, 5, 14), " two.ANS      ");
  EXPECT_EQ(ListViewerRig::Text(listing, 2, 6, 14), "              ") << "notes.txt is not listed";
  EXPECT_EQ(listing.At(3, 2).Attribute, 0 + 16 * 3) << "the bar";
  EXPECT_EQ(listing.At(3, 3).Attribute, 14 + 16 * 1) << "a directory";
  EXPECT_EQ(listing.At(3, 4).Attribute, 15 + 16 * 1) << "a file";
  // The picture beside it, cell for cell.
  const auto& image = SplashImage();
  // These bounds leave out the pick list in columns 1 to 16 and the key panel, which starts at row
  // 20.
  for (int row = 1; row <= 19; ++row) {
    for (int column = 17; column <= 80; ++column) {
      // The picture holds two bytes a cell, character then attribute, in rows of 80. Row 1, column
      // 17 is at (0 + 16) * 2 = 32.
      const size_t at = static_cast<size_t>(((row - 1) * 80 + column - 1) * 2);
      ASSERT_EQ(listing.At(column, row), (Cell{image[at], image[at + 1]})) << column << "," << row;
    }
  }
  // After Escape: the splash screen as it was before the list, the cursor on the last row.
  const ScreenBuffer& end = rig.platform.Screen();
  ExpectKeyPanel(end, 25);
  // While the list was up this cell held the corner of its box, so the match shows that the
  // picture underneath was restored.
  EXPECT_EQ(end.At(1, 1), (Cell{image[0], image[1]}));
  EXPECT_EQ(end.Cursor().Column, 1);
  EXPECT_EQ(end.Cursor().Row, 25);
  EXPECT_TRUE(end.Cursor().Visible);
  EXPECT_EQ(rig.platform.TextAttribute(), 7);
}

TEST(ListViewer, ThePickedFileIsShownAndTheListComesBack) {
  ListViewerRig rig;
  // Key times are in milliseconds, while NowUs() counts microseconds. Two Downs take the bar from
  // ".." past sub to one.ans, 13 is Enter, and the space arrives after the pick.
  rig.backend.ScheduleKey(1000, ExtendedKey(Scan::Down));
  rig.backend.ScheduleKey(2000, ExtendedKey(Scan::Down));
  rig.backend.ScheduleKey(3000, 13);
  rig.backend.ScheduleKey(4000, ' ');
  rig.Run({});
  bool shown = false;
  // The picture is not the last frame, because the list returns after it, so all frames are
  // searched. rfind with position 0 tests for a prefix.
  for (const ScreenBuffer& frame : rig.frames) shown = shown || ScreenRowText(frame, 1).rfind("ONE", 0) == 0;
  EXPECT_TRUE(shown);
  EXPECT_EQ(ScreenRowText(rig.frames.back(), 4).rfind("║ one.ans", 0), 0u) << "the list, bar on one.ans";
  EXPECT_EQ(rig.frames.back().At(3, 4).Attribute, 0 + 16 * 3);
}

TEST(ListViewer, CondensedRowsMoveTheListAndPanelDown) {
  ListViewerRig rig;
  // The back end must offer 50 rows before /c can switch to them.
  rig.backend.SetMaxRows(50);
  rig.Run({"/c"});
  const ScreenBuffer& listing = rig.frames.back();
  ASSERT_EQ(listing.Rows(), 50);
  ExpectKeyPanel(listing, 50);
  EXPECT_EQ(listing.At(1, 44).Character, 200) << "the box down to row 50 - 6";
  // Row 25, column 20 lies in the picture's last row, at byte (24 * 80 + 19) * 2 = 3878.
  EXPECT_EQ(listing.At(20, 25).Character, SplashImage()[(24 * 80 + 19) * 2]) << "the picture in the top 25 rows";
  EXPECT_EQ(listing.At(20, 30), (Cell{' ', 7})) << "nothing of it below";
  EXPECT_EQ(rig.platform.ScreenRows(), 25) << "the row mode put back at the end";
  EXPECT_EQ(rig.platform.Screen().Cursor().Row, 25);
}

TEST(ListViewer, MonochromeShowsTheLogo) {
  ListViewerRig rig;
  rig.backend.SetColour(false);
  rig.Run({});
  const ScreenBuffer& listing = rig.frames.back();
  ExpectKeyPanel(listing, 25);
  std::string first_line;
  // A '~' in the logo text takes up no cell on the screen, so it is dropped before the comparison.
  for (const char character : kMonochromeLogo[0]) {
    if (character != '~') first_line += character;
  }
  EXPECT_EQ(ListViewerRig::Text(listing, 35, 5, first_line.size()), first_line);
  EXPECT_EQ(ListViewerRig::Text(listing, 35, 15, 31), "            S U P P O R T I N G");
  EXPECT_EQ(ListViewerRig::Text(listing, 35, 17, 27), "        The KELVORA Project");
  EXPECT_EQ(listing.At(35, 17).Attribute, 7);
  EXPECT_EQ(listing.At(3, 2).Attribute, 0 + 16 * 7) << "the monochrome bar";
  EXPECT_EQ(listing.At(3, 3).Attribute, 7) << "a directory in light grey";
}

TEST(ListViewer, TheFirstNameStartsTheListInItsDirectoryAndAnythingElseIsRefused) {
  ListViewerRig rig;
  rig.dir.Write("sub/inside.ans", "IN");
  // The second name does not exist, yet the run returns 0 and reports nothing: only the first name
  // counts.
  EXPECT_EQ(rig.Run({"/M", "sub", "other"}), 0);
  ASSERT_FALSE(rig.frames.empty());
  EXPECT_EQ(ListViewerRig::Text(rig.frames.back(), 2, 3, 14), " inside.ans   ");
  EXPECT_TRUE(rig.failures.Empty());

  struct Case {
    std::string name, argument, report;
  };
  const Case cases[] = {
      {"missing", "nowhere", "zarpol: nowhere: no such file\n"},
      {"a file", "notes.txt", "zarpol: notes.txt: not a directory\n"},
  };
  for (const Case& c : cases) {
    // A new rig per case keeps the reports apart. It is nested inside the outer rig's lifetime, so
    // its destructor restores the directory that was current when it was built.
    ListViewerRig refused;
    EXPECT_EQ(refused.Run({c.argument}), 1) << c.name;
    EXPECT_EQ(refused.failures.Text(), c.report) << c.name;
    EXPECT_EQ(refused.backend.IdleReads(), 0) << c.name << ": the list never ran";
  }
}

TEST(ListViewer, APickThatCannotBeShownIsToldOnTheScreenOnly) {
  ListViewerRig rig;
  rig.backend.ScheduleKey(1000, ExtendedKey(Scan::Down));
  rig.backend.ScheduleKey(2000, ExtendedKey(Scan::Down));
  rig.backend.ScheduleKey(3000, 13);
  bool told = false;
  // Replaces the hook set by the rig's constructor, so rig.frames stays empty in this test.
  rig.backend.OnPresent = [&](const ScreenBuffer& screen) {
    // The picked file goes once the bar is on it, before the pick opens it.
    if (rig.backend.NowUs() >= 2'000'000) std::filesystem::remove(rig.dir.Path() + "one.ans");
    for (int row = 1; row <= 25; ++row) told = told || ScreenRowText(screen, row).find(" : NOT FOUND") != std::string::npos;
  };
  EXPECT_EQ(rig.Run({}), 0);
  EXPECT_TRUE(told);
  EXPECT_TRUE(rig.failures.Empty()) << rig.failures.Text();
}

TEST(ListViewer, UsageOnlyForTheFirstArgument) {
  for (const char* help : {"/?", "/H", "/h"}) {
    ListViewerRig rig;
    rig.Run({help, "/B"});
    EXPECT_NE(rig.Row(1).find("ZARPO List 1.0"), std::string::npos) << help;
    // Zero idle reads means that the usage screen returned without waiting for a key.
    EXPECT_EQ(rig.backend.IdleReads(), 0) << help;
  }
  ListViewerRig rig;
  rig.Run({"/B", "/?"});
  EXPECT_EQ(rig.backend.IdleReads(), 1) << "a later /? is ignored and the list runs";
}

}  // namespace
}  // namespace zarpo
