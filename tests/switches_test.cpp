// The switch language shared by the three programs, the row-mode toggle and the usage screens.

#include <gtest/gtest.h>

#include <string>

#include "programs/quick/usage_screens.h"
#include "programs/quick/view_options.h"
#include "test_support.h"

namespace zarpo {
namespace {

// Each rig starts from default options and its own screen, so no case inherits a setting from
// another. The backend is declared first because the platform is constructed from it, and members
// are built in declaration order.
struct SwitchRig {
  HeadlessBackend backend;
  Platform platform{backend, backend};
  ViewOptions options;
  RowModeRecord rows;
  // The returned options are a copy, while the rig keeps its own: a second call on the same rig
  // builds on what the first one set.
  ViewOptions Parse(const std::string& argument, Program program = Program::Quick) {
    ParseSwitch(platform, program, argument, options, rows);
    return options;
  }
};

TEST(Switches, LineSpeeds) {
  // The digits must match a speed exactly. "/S09600" has the value 9600 but ends at 2400, just
  // like the unlisted 9601 and the value with a leading space.
  for (const auto& [argument, speed] : std::initializer_list<std::pair<const char*, int>>{
           {"/s9600", 9600}, {"/S9600", 9600}, {"/S19200", 19200}, {"/S300", 300}, {"/S1200", 1200},
           {"/S9601", 2400}, {"/S09600", 2400}, {"/S", 2400}, {"/S 9600", 2400}}) {
    SwitchRig rig;
    EXPECT_EQ(rig.Parse(argument).BaudRate, speed) << argument;
  }
}

TEST(Switches, NonstopDelays) {
  // The delay ends up in one byte, so 300 becomes 300 - 256 = 44 and -1 becomes 255. "$"
  // introduces hexadecimal, and a leading space is accepted where a trailing one is not. A value
  // that can't be read leaves the delay at 3 but still turns nonstop on.
  for (const auto& [argument, delay] : std::initializer_list<std::pair<const char*, int>>{
           {"/N", 3}, {"/N0", 0}, {"/Nx", 3}, {"/N10", 10}, {"/N300", 44}, {"/N-1", 255},
           {"/N$10", 16}, {"/N 7", 7}, {"/N7 ", 3}, {"/N99999999999", 3}}) {
    SwitchRig rig;
    const ViewOptions options = rig.Parse(argument);
    EXPECT_TRUE(options.Nonstop) << argument;
    EXPECT_EQ(options.NonstopDelay, delay) << argument;
  }
}

TEST(Switches, TranslateBytes) {
  // Values wrap at 256 as the delays do: 257 gives 1 and 256 gives 0. 255 fits in a byte and still
  // gives 0, while 254 is kept.
  for (const auto& [argument, byte] : std::initializer_list<std::pair<const char*, int>>{
           {"/T27", 27}, {"/T0", 0}, {"/T255", 0}, {"/T", 0}, {"/Tx", 0}, {"/T256", 0}, {"/T257", 1},
           {"/T254", 254}, {"/T$41", 65}}) {
    SwitchRig rig;
    EXPECT_EQ(rig.Parse(argument).EscTranslate, byte) << argument;
  }
}

TEST(Switches, FlagsIgnoreTheirValuesAndUnknownLettersDoNothing) {
  SwitchRig rig;
  rig.Parse("/Bxyz");
  rig.Parse("/mfoo");
  rig.Parse("/f");
  EXPECT_FALSE(rig.options.BlankScreen);
  EXPECT_FALSE(rig.options.PlayMusic);
  EXPECT_TRUE(rig.options.PromptAfterView);
  // Paths go through the parser here as well, and must leave the options alone even when they
  // start with a slash. The results are compared with fresh defaults, so this part holds if a
  // default changes.
  SwitchRig plain;
  for (const char* argument : {"/Q", "/", "/?", "/H", "x.ans", "/home/art/x.ans"}) plain.Parse(argument);
  const ViewOptions defaults;
  EXPECT_EQ(plain.options.BlankScreen, defaults.BlankScreen);
  EXPECT_EQ(plain.options.BaudRate, defaults.BaudRate);
  EXPECT_FALSE(plain.rows.CondensedToggled);
}

// The same letter can mean different things: "/F" turns the prompt off in the slide show but on in
// the list viewer, which also ignores "/N".
TEST(Switches, EachProgramAcceptsItsOwnLetters) {
  SwitchRig show;
  show.Parse("/F", Program::Show);
  EXPECT_FALSE(show.options.PromptAfterView);
  SwitchRig list;
  list.Parse("/N5", Program::List);
  EXPECT_FALSE(list.options.Nonstop);
  list.Parse("/F", Program::List);
  EXPECT_TRUE(list.options.PromptAfterView);
}

// A second slash is what marks a path. A lone "/" still counts as a switch, although parsing it
// changes nothing.
TEST(Switches, PathsAreNotSwitches) {
  EXPECT_TRUE(IsSwitch("/S2400"));
  EXPECT_TRUE(IsSwitch("/"));
  EXPECT_FALSE(IsSwitch("/home/art/*.ans"));
  EXPECT_FALSE(IsSwitch("//x.ans"));
  EXPECT_FALSE(IsSwitch("x.ans"));
  EXPECT_FALSE(IsSwitch(""));
}

// Each toggle overwrites the remembered row count, first with 25 and then with 50. Restoring
// therefore goes back one toggle, to 50, and not to the 25 rows at the start.
TEST(RowMode, ToggleAndRestore) {
  SwitchRig rig;
  rig.backend.SetMaxRows(60);
  rig.Parse("/C");
  EXPECT_EQ(rig.platform.ScreenRows(), 50);
  EXPECT_EQ(rig.rows.RowsBeforeToggle, 25);
  rig.Parse("/c");
  EXPECT_EQ(rig.platform.ScreenRows(), 25);
  EXPECT_EQ(rig.rows.RowsBeforeToggle, 50);
  RestoreRowMode(rig.platform, rig.rows);
  EXPECT_EQ(rig.platform.ScreenRows(), 50) << "back to the mode before the last /C";
}

TEST(RowMode, CondensedModeDependsOnTheDisplay) {
  // The toggle takes 50 rows if the display has them, else 43, else it stays at 25. So 49
  // available rows give 43, and 42 give 25. Restoring must also work when the toggle changed
  // nothing.
  for (const auto& [available, rows] :
       std::initializer_list<std::pair<int, int>>{{50, 50}, {49, 43}, {43, 43}, {42, 25}, {24, 25}}) {
    SwitchRig rig;
    rig.backend.SetMaxRows(available);
    rig.Parse("/C");
    EXPECT_EQ(rig.platform.ScreenRows(), rows) << available;
    RestoreRowMode(rig.platform, rig.rows);
    EXPECT_EQ(rig.platform.ScreenRows(), 25) << available;
  }
}

TEST(ConsoleHighlight, TildesToggleColoursAndAreNeverShown) {
  SwitchRig rig;
  rig.platform.SetBackground(1);
  // The text starts in the second colour, 14, and the first tilde switches to 15. Tildes take no
  // cell, so "c" lands in column 5, and background 1 adds 16 to each attribute.
  ConsoleWriteHighlighted(rig.platform, 3, 2, 15, 14, "ab~c~d");
  EXPECT_EQ(ScreenRowText(rig.platform.Screen(), 2), "  abcd");
  EXPECT_EQ(rig.platform.Screen().At(3, 2).Attribute, 14 + 16);
  EXPECT_EQ(rig.platform.Screen().At(5, 2).Attribute, 15 + 16);
  EXPECT_EQ(rig.platform.Screen().At(6, 2).Attribute, 14 + 16);
  EXPECT_EQ(rig.platform.TextAttribute(), 7 + 16) << "foreground back to 7, background kept";
}

TEST(UsageScreens, QuickViewerLayout) {
  SwitchRig rig;
  ShowUsage(rig.platform, Program::Quick);
  const ScreenBuffer& screen = rig.platform.Screen();
  EXPECT_EQ(ScreenRowText(screen, 1), std::string(14, ' ') + "ZARPO Quick 2.0 - " + std::string(kMakersNotice));
  EXPECT_EQ(ScreenRowText(screen, 5),
            "       ZARPOQ filespec1 [filespec2]... [/B] [/C] [/F] [/M] [/N#] [/S#] [/T#]");
  // Seven blanks, the six letters of the program name and one more blank put the start of
  // filespec1 in column 15.
  EXPECT_EQ(screen.At(15, 5).Attribute, 3) << "highlighted filespec1";
  EXPECT_EQ(screen.At(8, 5).Attribute, 15);
  EXPECT_EQ(ScreenRowText(screen, 17), std::string(14, ' ') + "No Parameters were specified on command line!");
  EXPECT_EQ(screen.At(15, 17).Attribute, 12);
  EXPECT_EQ(rig.platform.CursorColumn(), 1);
  EXPECT_EQ(rig.platform.CursorRow(), 23);
}

TEST(UsageScreens, SlideShowAndListLayouts) {
  SwitchRig show;
  ShowUsage(show.platform, Program::Show);
  // The expected indent is computed from the title's length, so the check follows the notice's
  // wording. With an odd remainder the integer division leaves the extra blank on the right.
  const std::string title = "ZARPO Slide Show 1.0 - " + std::string(kMakersNotice);
  EXPECT_EQ(ScreenRowText(show.platform.Screen(), 1),
            std::string((80 - title.size()) / 2, ' ') + title);
  EXPECT_EQ(ScreenRowText(show.platform.Screen(), 7), std::string(20, ' ') +
                                                         "FILESPEC. Allows unique parameters for each file.");
  SwitchRig list;
  ShowUsage(list.platform, Program::List);
  EXPECT_EQ(ScreenRowText(list.platform.Screen(), 5),
            std::string(14, ' ') + "ZARPOL  [/B] [/C] [/M] [/F] [/S#] [/T#]");
}

}  // namespace
}  // namespace zarpo
