// The browser's box, its pick loop (keys, mouse, sorting, listing forms, help) and the dialogs that
// change directory, mask and file name.

#include <gtest/gtest.h>

#include "browser_rig.h"

namespace zarpo {
namespace {

// Drives the directory browser over real files in a temporary directory, then checks the state it
// keeps and the cells it paints. Settings that shape the first listing, such as StartLong and
// BoxTop, are changed before List, which starts the browse and reads the directory. Scheduled keys
// then go through PickLoop, and the tests read State, the entry names and the screen. State
// outlives a run of the loop, so a second Pick on the same rig goes on where the first stopped.
// Entries are counted from 1, and ".." counts as one of them.
uint16_t Key(uint8_t scan) { return ExtendedKey(scan); }
// Takes capital letters only, because the letter's distance from 'A' is the index into the table:
// 'S' reads entry 18.
uint16_t Alt(char letter) { return ExtendedKey(Scan::AltLetter[letter - 'A']); }

// A rig with count files f001.ans, f002.ans, ... and no subdirectory but "..".
struct ListRig : BrowserRig {
  // File number i is i bytes long, so sizes, their sum and the order by size are known in advance:
  // three files make 6 bytes. The padded number makes the order by name the order by number as
  // well.
  explicit ListRig(int count) {
    for (int i = 1; i <= count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%03d.ans", i);
      File(name, static_cast<size_t>(i));
    }
  }
  // Runs the pick loop on the keys; the idle key Escape ends it.
  int16_t Pick(const std::vector<uint16_t>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      // Keys are due one second apart, counted from the present time, so a later Pick on the same
      // rig does not find its keys already overdue.
      backend.ScheduleKey(platform.NowMs() + static_cast<int64_t>(i + 1) * 1000, keys[i]);
    }
    // Starts as Chosen, so a test that expects Escaped sees a value the loop itself has written.
    int16_t outcome = BrowseOutcome::Chosen;
    browser.PickLoop(outcome);
    return outcome;
  }
  // Finds the bar from the state alone and reads the cells there, so a bar painted anywhere but at
  // Current shows up as a wrong text. With First 6, Current 41 and five columns the offset is 35:
  // the eighth row under the separator, first column. A short entry takes 14 cells and a long one
  // 53, and the long form has one column, so the remainder is then 0.
  std::string BarText() {
    const BrowseState& s = browser.State();
    const int64_t offset = s.Current - s.First;
    const int row = s.Separator + 1 + static_cast<int>(offset / s.ColumnsInUse);
    const int column = s.Left + 1 + static_cast<int>(offset % s.ColumnsInUse) * 14;
    std::string text;
    for (int c = column; c < column + (s.LongListing ? 53 : 14); ++c) text += static_cast<char>(At(c, row).Character);
    return text;
  }
};

// The width is 14 cells a column, or 53 for the long listing, plus two for the frame: five columns
// make 72. A BoxLeft of 0, or one past column 80, centres the box at (81 - width) div 2, which
// gives 4 for 72 and 13 for 55. A box that would run over the right edge is moved back to end at
// column 80, so 70 becomes 26 for the long form.
TEST(BrowserGeometry, PlacesTheBoxFromTheSettings) {
  struct Case {
    int BoxLeft, BoxTop, Columns;
    bool Long, InfoArea;
    int Left, Right, Top, Separator;
  };
  const Case cases[] = {
      {0, 0, 5, false, true, 4, 75, 5, 9},   {81, 0, 5, false, true, 4, 75, 5, 9},
      {80, 0, 1, false, true, 65, 80, 5, 9}, {1, 0, 1, true, true, 1, 55, 5, 9},
      {70, 0, 1, true, true, 26, 80, 5, 9},  {0, 24, 1, true, true, 13, 67, 5, 9},
      {0, 20, 1, true, true, 13, 67, 20, 20}, {1, 1, 1, false, false, 1, 16, 1, 1},
  };
  for (const Case& c : cases) {
    BrowserRig rig;
    rig.browser.Settings.BoxLeft = static_cast<uint8_t>(c.BoxLeft);
    rig.browser.Settings.BoxTop = static_cast<uint8_t>(c.BoxTop);
    rig.browser.Settings.Columns = static_cast<uint8_t>(c.Columns);
    rig.browser.Settings.ShowInfoArea = c.InfoArea;
    rig.browser.StartBrowse("*.*", 25);
    // The listing form has to be in place before ComputeGeometry, since the width depends on it.
    rig.browser.State().LongListing = c.Long;
    rig.browser.ComputeGeometry();
    const BrowseState& s = rig.browser.State();
    EXPECT_EQ(s.Left, c.Left) << c.BoxLeft << "," << c.BoxTop;
    EXPECT_EQ(s.Right, c.Right) << c.BoxLeft << "," << c.BoxTop;
    EXPECT_EQ(s.Top, c.Top) << c.BoxLeft << "," << c.BoxTop;
    EXPECT_EQ(s.Separator, c.Separator) << c.BoxLeft << "," << c.BoxTop;
    // Bottom and VisibleRows are the same in all the cases, even with the top on row 1 or row 20,
    // so the geometry step must not make them follow the top.
    EXPECT_EQ(s.Bottom, 19);
    EXPECT_EQ(s.VisibleRows, 8);
  }
}

TEST(BrowserSettingsDefaults, ColourAndMonochrome) {
  const BrowserSettings colour = DefaultBrowserSettings(true);
  EXPECT_EQ(colour.BarFg + 16 * colour.BarBg, 0 + 16 * 3) << "black on cyan";
  EXPECT_EQ(colour.DirFg, 14);
  EXPECT_EQ(colour.ListBg, 1);
  const BrowserSettings mono = DefaultBrowserSettings(false);
  EXPECT_EQ(mono.BarFg + 16 * mono.BarBg, 0 + 16 * 7) << "black on light grey";
  EXPECT_EQ(mono.DirFg, 7);
  EXPECT_EQ(mono.FrameFg, 15);
  EXPECT_EQ(mono.ListBg, 0);
  BrowserRig rig;
  rig.backend.SetColour(false);
  // A value that neither set of defaults holds, so the 7 read afterwards can only come from the
  // reset.
  rig.browser.Settings.BarBg = 5;
  rig.browser.ResetBrowserSettings();
  EXPECT_EQ(rig.browser.Settings.BarBg, 7) << "the display decides when reset is called";
  EXPECT_EQ(rig.kit.MouseColumnStep, 3);
  EXPECT_EQ(rig.kit.MouseRowStep, 1);
  rig.browser.Settings.InitialAscending = 2;
  rig.browser.StartBrowse("*.*", 25);
  EXPECT_FALSE(rig.browser.State().Ascending);
}

TEST(BrowserDrawing, BoxFrameShadowHeaderAndBar) {
  ListRig rig(3);
  rig.browser.Settings.BoxStyle = 7;
  rig.List();
  const BrowseState& s = rig.browser.State();  // long listing, centred: columns 13-67, rows 5-19
  EXPECT_EQ(rig.At(s.Left, s.Top).Character, 201);
  EXPECT_EQ(rig.At(s.Left, s.Separator).Character, 204);
  EXPECT_EQ(rig.At(s.Right, s.Separator).Character, 185);
  EXPECT_EQ(rig.At(s.Left + 1, s.Separator).Character, 205);
  // The shadow lies one column right of the frame and one row under it, and starts one cell in
  // from the top and from the left.
  EXPECT_EQ(rig.At(s.Right + 1, s.Top + 1), (Cell{219, WindowToolkit::ShadowAttr}));
  EXPECT_EQ(rig.At(s.Left + 1, s.Bottom + 1), (Cell{219, WindowToolkit::ShadowAttr}));
  EXPECT_EQ(rig.At(s.Right, s.Bottom + 1).Character, 219);
  EXPECT_EQ(rig.At(s.Right + 1, s.Top).Character, ' ') << "no shadow beside the top row";
  EXPECT_NE(rig.Row(s.Top + 1).find("F1 Help"), std::string::npos);
  EXPECT_NE(rig.Row(s.Top + 1).find("Space Toggle"), std::string::npos);
  EXPECT_NE(rig.Row(s.Top + 2).find(rig.dir.Path() + "*.ANS"), std::string::npos);
  EXPECT_NE(rig.Row(s.Top + 3).find("Matching files: 3"), std::string::npos);
  const std::string total = "Total bytes: 6";
  // The index counts from 0 and columns from 1. With Right at 67 the 14 characters start at index
  // 51, which is column 52, and end at column 65, leaving one cell before the frame.
  EXPECT_EQ(rig.RowBytes(s.Top + 3).find(total), static_cast<size_t>(s.Right - 2 - static_cast<int>(total.size())));
  // The bar on the first entry (".."), in black on cyan; the next entry in the list's colours.
  EXPECT_EQ(rig.At(s.Left + 1, s.Separator + 1).Attribute, 0 + 16 * 3);
  EXPECT_EQ(rig.BarText().substr(0, 3), " ..");
  // Column Left + 2, because each entry starts with a blank, as the bar's text " .." does.
  EXPECT_EQ(rig.At(s.Left + 2, s.Separator + 2), (Cell{'f', 15 + 16 * 1}));
}

// A path too long for the frame loses its beginning, so the mask at its end stays readable.
TEST(BrowserDrawing, PathTitleCutToTheBox) {
  BrowserRig rig;
  rig.UseListViewerSettings();
  const std::string deep = rig.dir.Path() + "a-directory-with-a-long-name/";
  mkdir(deep.c_str(), 0755);
  rig.List(deep + "*.ANS");
  // On the frame of a 15-column box: the mark and the last 12 characters.
  EXPECT_EQ(rig.RowBytes(1).substr(0, 16), std::string("\xc9\xcd\x11") + "g-name/*.ANS" + "\xbb");
}

TEST(BrowserKeys, MoveTheBarAndTheWindowInOneColumn) {
  struct Case {
    std::vector<uint16_t> Keys;
    int64_t First, Last, Current;
  };
  // The window stops at First = 41 - 17 + 1 = 25. The first PageDown moves window and bar by 17,
  // to 18. The second would start the window at 35, so the window stops at 25 while the bar still
  // moves on to 35; the third would take the bar to 52 and stops at 41. PageUp from there takes 17
  // from both, giving 8 and 18. With one column, Home and End go to the ends of the list, and
  // Right and Left act as Down and Up.
  const uint16_t down = Key(Scan::Down), up = Key(Scan::Up), pgdn = Key(Scan::PageDown),
                 pgup = Key(Scan::PageUp), home = Key(Scan::Home), end = Key(Scan::End),
                 ctrl_end = Key(Scan::CtrlEnd), ctrl_home = Key(Scan::CtrlHome);
  // 40 files and "..": 41 entries, 17 rows in the list viewer's box.
  const Case cases[] = {
      {{}, 1, 17, 1},
      {{up}, 1, 17, 1},
      {{down, down}, 1, 17, 3},
      {std::vector<uint16_t>(17, down), 2, 18, 18},
      {{end}, 25, 41, 41},
      {{down, home}, 1, 17, 1},
      {{end, end}, 25, 41, 41},
      {{ctrl_end}, 25, 41, 41},
      {{ctrl_end, down}, 25, 41, 41},
      {{ctrl_end, ctrl_home}, 1, 17, 1},
      {{ctrl_end, up, home}, 1, 17, 1},
      {{ctrl_end, up, end}, 25, 41, 41},
      {{ctrl_end, home, home}, 1, 17, 1},
      {{pgdn}, 18, 34, 18},
      {{pgdn, pgdn}, 25, 41, 35},
      {{pgdn, pgdn, pgdn}, 25, 41, 41},
      {{pgdn, pgdn, pgup}, 8, 24, 18},
      {{down, pgup}, 1, 17, 1},
      {{Key(Scan::Right), Key(Scan::Right), Key(Scan::Left)}, 1, 17, 2},
      {{MotionCode(0, 2), MotionCode(0, 2)}, 1, 17, 3},
      {{MotionCode(0, 1)}, 1, 17, 1},
      {{KeyCode::WheelDown, KeyCode::WheelDown, KeyCode::WheelUp}, 1, 17, 2},
      {{down, MotionCode(9, 0), MotionCode(-9, 0)}, 1, 17, 2},
  };
  for (const Case& c : cases) {
    ListRig rig(40);
    rig.UseListViewerSettings();
    rig.List();
    EXPECT_EQ(rig.Pick(c.Keys), BrowseOutcome::Escaped);
    const BrowseState& s = rig.browser.State();
    EXPECT_EQ(s.First, c.First) << testing::PrintToString(c.Keys);
    EXPECT_EQ(s.Last, c.Last) << testing::PrintToString(c.Keys);
    EXPECT_EQ(s.Current, c.Current) << testing::PrintToString(c.Keys);
    EXPECT_EQ(rig.BarText(), " " + EntryLine(rig.browser.EntryAt(s.Current), false) + " ");
    // The list viewer's box has its top frame on row 1 and no header, so the window's first entry
    // is on row 2, column 2.
    EXPECT_EQ(rig.At(2, 2 + static_cast<int>(s.Current - s.First)).Attribute, 0 + 16 * 3);
  }
}

TEST(BrowserKeys, MoveTheBarInSeveralColumns) {
  struct Case {
    std::vector<uint16_t> Keys;
    int64_t First, Last, Current;
  };
  // Down moves by a whole row of five, while End and Home stay within the bar's row. The window
  // scrolls by rows too: eight Downs take the bar from 1 to 41, one row past entry 40, and First
  // becomes 6. At the end First is 16 and not 14, so that rows still start at 1, 6, 11 and so on,
  // and the last one holds 51 to 53.
  const uint16_t down = Key(Scan::Down), right = Key(Scan::Right), end = Key(Scan::End), home = Key(Scan::Home),
                 pgdn = Key(Scan::PageDown), ctrl_end = Key(Scan::CtrlEnd);
  // 52 files and "..": 53 entries, five columns of 8 rows.
  const Case cases[] = {
      {{down}, 1, 40, 6},
      {{end}, 1, 40, 5},
      {{right, right, end, home}, 1, 40, 1},
      {{MotionCode(4, 0), MotionCode(4, 0)}, 1, 40, 3},
      {{MotionCode(4, 0), MotionCode(-4, 0)}, 1, 40, 1},
      {{ctrl_end}, 16, 53, 53},
      {{pgdn}, 16, 53, 41},
      {{pgdn, pgdn}, 16, 53, 53},
      {std::vector<uint16_t>(8, down), 6, 45, 41},
  };
  for (const Case& c : cases) {
    ListRig rig(52);
    rig.browser.Settings.StartLong = false;
    rig.List();
    rig.Pick(c.Keys);
    const BrowseState& s = rig.browser.State();
    EXPECT_EQ(s.First, c.First) << testing::PrintToString(c.Keys);
    EXPECT_EQ(s.Last, c.Last) << testing::PrintToString(c.Keys);
    EXPECT_EQ(s.Current, c.Current) << testing::PrintToString(c.Keys);
  }
  // At the end: entries 51 to 53 on the bottom row and nothing after them.
  ListRig rig(52);
  rig.browser.Settings.StartLong = false;
  rig.List();
  rig.Pick({ctrl_end});
  const BrowseState& s = rig.browser.State();
  const std::string bottom = rig.Row(s.Separator + s.VisibleRows);
  EXPECT_NE(bottom.find("f050.ans"), std::string::npos);
  EXPECT_NE(bottom.find("f052.ans"), std::string::npos);
  // The fourth place of the bottom row, one cell in to pass the entry's leading blank, where a
  // 54th name would begin.
  EXPECT_EQ(rig.At(s.Left + 1 + 3 * 14 + 1, s.Separator + s.VisibleRows).Character, ' ');
}

TEST(BrowserKeys, EscapeAndTheRightButtonLeaveUnlessForbidden) {
  for (const uint16_t leave : {uint16_t{27}, KeyCode::RightButton}) {
    ListRig rig(2);
    rig.List();
    EXPECT_EQ(rig.Pick({leave}), BrowseOutcome::Escaped);
    EXPECT_TRUE(rig.browser.State().ChosenName.empty());
  }
  ListRig rig(2);
  rig.browser.Settings.AllowEscape = false;
  rig.List();
  // Both ways out are ignored, so the loop goes on to the later keys. End leaves "..", which Enter
  // would open instead of choosing.
  EXPECT_EQ(rig.Pick({27, KeyCode::RightButton, Key(Scan::End), 13}), BrowseOutcome::Chosen);
  EXPECT_EQ(rig.browser.State().ChosenName, rig.dir.Path() + "f002.ans");
}

TEST(BrowserKeys, SortKeysAndOrder) {
  ListRig rig(5);
  rig.File("z-big.ans", 500, 2001);
  rig.File("a-old.txt.ans", 3, 1990);
  rig.List();
  // Two files have 3 bytes, and the tie goes by name: a-old.txt.ans before f003.ans. The ".."
  // entry stays in front.
  rig.Pick({Alt('S')});
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "f001.ans", "f002.ans", "a-old.txt.ans", "f003.ans",
                                                  "f004.ans", "f005.ans", "z-big.ans"}));
  rig.Pick({Key(Scan::Down), Key(Scan::Down), Alt('S')});
  EXPECT_EQ(rig.browser.State().Current, 3) << "the key already in force changes nothing";
  rig.Pick({Alt('O')});
  EXPECT_FALSE(rig.browser.State().Ascending);
  EXPECT_EQ(rig.browser.State().Current, 1);
  EXPECT_EQ(rig.Names().front(), "z-big.ans") << "the same order from its end";
  // The order is still descending from the Alt-O before, so the oldest file, from 1990, comes
  // last.
  rig.Pick({Alt('T')});
  EXPECT_EQ(rig.Names().back(), "a-old.txt.ans");
  // Alt-O turns the order back to ascending before the sort by name, which puts ".." in front
  // again.
  rig.Pick({Alt('O'), Alt('N')});
  EXPECT_EQ(rig.Names().front(), "..");
  EXPECT_EQ(rig.Names()[1], "a-old.txt.ans");
  rig.Pick({Alt('E'), Alt('D')});
  EXPECT_EQ(rig.Names().back(), "z-big.ans") << "the order of the read";
  rig.browser.Settings.AllowSort = false;
  rig.Pick({Alt('N'), Alt('O')});
  EXPECT_EQ(rig.Names().back(), "z-big.ans");
  EXPECT_TRUE(rig.browser.State().Ascending);
}

TEST(BrowserKeys, SortingAndReadingShowTheirNotices) {
  ListRig rig(3);
  std::vector<std::string> notices;
  // Set before List, because the notice of reading is on the screen only while the directory is
  // being read.
  rig.backend.OnPresent = [&](const ScreenBuffer& screen) {
    const BrowseState& s = rig.browser.State();
    const Cell& first = screen.At(s.Left + 2, s.Separator + 1);
    // Bright white on blue with the blink bit, 15 + 16 + 128. The attribute tells a notice from an
    // entry painted in the same cell.
    if (first.Attribute == 15 + 128 + 16) notices.push_back(ScreenRowText(screen, s.Separator + 1));
  };
  rig.List();
  rig.Pick({Alt('N')});
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_NE(notices[0].find("Reading files"), std::string::npos);
  EXPECT_NE(notices[2].find("Sorting files"), std::string::npos);
}

TEST(BrowserKeys, SpaceSwitchesTheListingAndKeepsTheBarInView) {
  ListRig rig(52);
  rig.browser.Settings.StartLong = false;
  rig.List();
  // CtrlEnd puts the bar on 53 and Left on 52, an entry far outside the first window of the long
  // form, so the switch has to move the window to keep the bar in view.
  rig.Pick({Key(Scan::CtrlEnd), Key(Scan::Left), ' '});
  const BrowseState& s = rig.browser.State();
  EXPECT_TRUE(s.LongListing);
  EXPECT_EQ(s.ColumnsInUse, 1);
  EXPECT_EQ(s.Current, 52);
  EXPECT_LE(s.First, 52);
  EXPECT_GE(s.Last, 52);
  EXPECT_EQ(s.Left, 13);
  EXPECT_EQ(rig.BarText(), " " + EntryLine(rig.browser.EntryAt(52), true) + " ");
  rig.Pick({' '});
  EXPECT_EQ(rig.browser.State().ColumnsInUse, 5);
  // This gives 14, where CtrlEnd in the same listing gives 16: the switch fills the window with
  // the last 40 entries and does not line the rows up from entry 1.
  EXPECT_EQ(rig.browser.State().First, 53 - 40 + 1) << "the last window starts at Count - P + 1";
}

TEST(BrowserKeys, AltZSwitchesTheBoxHeightWhereItFits) {
  ListRig rig(30);
  rig.List();
  rig.Pick({Alt('Z')});
  EXPECT_TRUE(rig.browser.State().LongBox);
  EXPECT_EQ(rig.browser.State().Bottom, 25);
  EXPECT_EQ(rig.browser.State().VisibleRows, 15);
  EXPECT_EQ(rig.browser.State().Last, 15);
  // End puts the bar on entry 31 in the window 17 to 31. The shorter box keeps First at 17 and
  // shows nine entries, so Last becomes 25 and the bar is pulled back from 31 to 25.
  rig.Pick({Key(Scan::End), Alt('Z')});
  EXPECT_FALSE(rig.browser.State().LongBox);
  EXPECT_EQ(rig.browser.State().Bottom, 19);
  EXPECT_EQ(rig.browser.State().VisibleRows, 9) << "the short bottom less the separator";
  EXPECT_EQ(rig.browser.State().First, 17);
  EXPECT_EQ(rig.browser.State().Current, 25) << "the bar stays in the shorter window";

  ListRig tall(3);
  tall.platform.SetCondensedRows();
  tall.List("*.ANS", 50);
  tall.Pick({Alt('Z')});
  EXPECT_FALSE(tall.browser.State().LongBox) << "on 50 rows the short box already reaches past row 25";
}

TEST(BrowserKeys, EnterOnDirectoriesAndOnDotDot) {
  BrowserRig rig;
  rig.Directory("art");
  rig.Directory("art/gif");
  rig.File("art/gif/x.ans");
  rig.File("art/y.ans");
  rig.List();
  // Unlike ListRig's Pick, this works on a rig with directories; the keys are one millisecond
  // apart and keep their order.
  auto pick = [&](std::vector<uint16_t> keys) {
    for (size_t i = 0; i < keys.size(); ++i) rig.backend.ScheduleKey(rig.platform.NowMs() + static_cast<int64_t>(i), keys[i]);
    int16_t outcome = BrowseOutcome::Chosen;
    rig.browser.PickLoop(outcome);
    return outcome;
  };
  // Each new listing starts with the bar on "..", so every Down lands on the one subdirectory
  // there: art first, then gif.
  pick({Key(Scan::Down), 13, Key(Scan::Down), 13});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path() + "art/gif/");
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "x.ans"}));
  pick({13});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path() + "art/") << "\"..\" goes up";
  pick({Alt('B')});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path());
  EXPECT_EQ(rig.browser.State().Mask, "*.ANS");

  // With this setting Enter chooses the directory instead of opening it, and the name comes back
  // without a slash at its end.
  rig.browser.Settings.SelectDirectories = true;
  EXPECT_EQ(pick({Key(Scan::Down), 13}), BrowseOutcome::Chosen);
  EXPECT_EQ(rig.browser.State().ChosenName, rig.dir.Path() + "art");
}

TEST(BrowserKeys, AltBAtTheRootDoesNothing) {
  BrowserRig rig;
  rig.browser.Settings.FileAttr = 16;
  rig.List("/");
  ASSERT_EQ(rig.browser.State().Dir, "/");
  // An unchanged count, beside the unchanged directory, shows that the listing was left as it was.
  const int64_t count = rig.browser.State().Count;
  rig.backend.ScheduleKey(0, Alt('B'));
  int16_t outcome = 0;
  rig.browser.PickLoop(outcome);
  EXPECT_EQ(rig.browser.State().Dir, "/");
  EXPECT_EQ(rig.browser.State().Count, count);
}

TEST(BrowserHelp, TheBoxItsLinesAndTheScreenAfterIt) {
  for (const bool sorting : {true, false}) {
    ListRig rig(3);
    rig.browser.Settings.BoxTop = 12;
    rig.browser.Settings.AllowSort = sorting;
    rig.List();
    const ScreenBuffer before = rig.platform.Screen();
    ScreenBuffer shown;
    // Keeps the last screen presented, from which the help box is read once ShowHelp has returned;
    // the restored screen is read from the platform instead.
    rig.backend.OnPresent = [&](const ScreenBuffer& screen) { shown = screen; };
    rig.backend.ScheduleKey(1000, 'x');
    rig.browser.ShowHelp();
    // On 25 rows with the box's top at 12 the help box goes to row (25 - 15) div 2 - 1 = 4, at
    // the box's left column 13.
    EXPECT_EQ(shown.At(13, 4).Character, 201);
    EXPECT_EQ(shown.At(67, 18).Character, 188);
    const auto text_at = [&](int column, int row, size_t length) {
      std::string text;
      for (size_t i = 0; i < length; ++i) text += static_cast<char>(shown.At(column + static_cast<int>(i), row).Character);
      return text;
    };
    // Centred between columns 13 and 68.
    EXPECT_EQ(text_at(31, 4, 19), " press any key ... ");
    EXPECT_EQ(shown.At(31, 4).Attribute, 14);
    // The start column is (13 + 68 - length) div 2: 24 for these 33 characters, and 31 for the 19
    // of the title.
    EXPECT_EQ(text_at(24, 18, 33), " Current:  DOS in ASCENDING order");
    EXPECT_EQ(shown.At(24, 18).Attribute, 15);
    if (sorting) {
      EXPECT_EQ(text_at(17, 6, 32), "Alt-D   sort in native DOS order");
      EXPECT_EQ(shown.At(17, 6).Attribute, 15);
      // The key's name starts at column 17 and its description eight cells further on, in a colour
      // of its own.
      EXPECT_EQ(shown.At(25, 6).Attribute, 3);
      EXPECT_EQ(text_at(17, 11, 45), "Alt-O   sort in ascending or descending Order");
    } else {
      EXPECT_EQ(text_at(33, 7, 16), "SORTING DISABLED");
      // The row that would hold the Alt-D line stays blank when sorting is off.
      EXPECT_EQ(text_at(17, 6, 5), "     ");
    }
    EXPECT_EQ(text_at(17, 13, 34), "Alt-Z   toggle long/short box size");
    EXPECT_EQ(text_at(17, 15, 37), "Alt-C   change to new drive/directory");
    EXPECT_EQ(text_at(17, 16, 34), "Alt-B   backup to parent directory");
    EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells()) << "the screen comes back as it was";
  }
}

TEST(BrowserHelp, NothingWithoutMemoryForTheCopy) {
  ListRig rig(3);
  rig.List();
  const ScreenBuffer before = rig.platform.Screen();
  // One byte less than the copy of the screen needs: 25 rows of 80 cells at two bytes each are
  // 4000 bytes.
  rig.platform.SetMemoryBudget(25 * 160 - 1);
  rig.backend.ScheduleKey(0, 'x');
  rig.browser.ShowHelp();
  EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells());
  EXPECT_EQ(rig.backend.PendingKeys(), 1u) << "no key was waited for";
}

}  // namespace
}  // namespace zarpo
