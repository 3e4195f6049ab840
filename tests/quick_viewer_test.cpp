// The quick viewer's run: usage, filespecs with default extension and directory prefix, the
// not-found report, Escape ending the run, the row mode and the closing banner.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "programs/quick/failure_report.h"
#include "programs/quick/quick_viewer.h"
#include "programs/quick/usage_screens.h"
#include "test_support.h"

namespace zarpo {
namespace {

struct QuickRig : EngineRig {
  // Gathers the failures of the run, each line beginning with this program name, so that a test
  // can compare the whole text.
  FailureReport failures{"zarpoq"};
  QuickRig() {
    // Answers the waits for a key, so that a run comes to its end without a key scheduled by the
    // test.
    backend.SetKeyWhenIdle('x');
    viewer.SetUnreadableReport(failures.Collector());
  }
  // Each file marks its own row, so that with /B the screen tells which files were shown.
  void Art(const std::string& name, int row) {
    // The sequence moves the cursor to column 1 of the given row before the name is written. Give
    // each file of a test its own row, or a later one hides an earlier one.
    dir.Write(name, "\x1b[" + std::to_string(row) + ";1H" + name);
  }
  int Run(std::vector<std::string> arguments) { return RunQuickViewer(platform, viewer, arguments); }
};

TEST(QuickViewer, NoArgumentsShowsOnlyTheUsageScreen) {
  QuickRig rig;
  EXPECT_EQ(rig.Run({}), 0);
  EXPECT_NE(rig.Row(17).find("No Parameters were specified on command line!"), std::string::npos);
  // The empty bottom row shows that the run ended without its closing banner.
  EXPECT_EQ(rig.Row(25), "");
}

TEST(QuickViewer, OnlySwitchesClearsAndWritesTheBanner) {
  QuickRig rig;
  rig.platform.ConsoleWrite("junk");
  EXPECT_EQ(rig.Run({"/S2400", "/M"}), 0);
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(25).substr(0, 20), " ZARPO Quick 2.0   *");
  // The attributes are a text colour plus 16 for the blue background: 14 + 16 is yellow on blue,
  // 0x1E.
  EXPECT_EQ(rig.At(2, 25).Attribute, 14 + 16);
  EXPECT_EQ(rig.At(20, 25).Attribute, 15 + 16);
  EXPECT_EQ(rig.At(24, 25).Attribute, 11 + 16);
  EXPECT_EQ(rig.At(59, 25).Character, 2);
  EXPECT_EQ(rig.At(59, 25).Attribute, 7 + 16);
  // Offset 59 is column 60, as the string counts from 0 and At from 1. The nine characters fill
  // columns 60 to 68, between the two signs at 59 and 69.
  EXPECT_EQ(rig.RowBytes(25).substr(59, 9), " KELVORA ");
  EXPECT_EQ(rig.At(60, 25).Attribute, 12 + 16);
  EXPECT_EQ(rig.At(69, 25).Character, 2);
  // The banner's colours must not stay in force for what is written after it.
  EXPECT_EQ(rig.platform.TextAttribute(), 7);
}

TEST(QuickViewer, DefaultExtensionAndCaseInsensitiveMatchesInNameOrder) {
  QuickRig rig;
  rig.Art("b.ans", 3);
  rig.Art("a.ANS", 2);
  rig.Art("c.txt", 4);
  // The bare star is completed with the default extension, so it finds a.ANS and b.ans in either
  // case but not c.txt.
  rig.Run({"/B", rig.dir.Path() + "*"});
  EXPECT_EQ(rig.Row(2), "a.ANS");
  EXPECT_EQ(rig.Row(3), "b.ans");
  EXPECT_EQ(rig.Row(4), "");
  QuickRig every;
  every.Art("c.txt", 4);
  every.Art("noext", 5);
  // As in DOS, this pattern also matches a name without any period, which is why noext is shown.
  every.Run({every.dir.Path() + "*.*", "/B"});  // a switch after the filespec still applies
  EXPECT_EQ(every.Row(4), "c.txt");
  EXPECT_EQ(every.Row(5), "noext");
}

TEST(QuickViewer, HiddenFilesAndDirectoriesAreNotMatched) {
  QuickRig rig;
  rig.Art(".hidden.ans", 2);
  // A directory whose name fits the pattern, so it can be passed over only for being a directory.
  mkdir((rig.dir.Path() + "dir.ans").c_str(), 0700);
  rig.Art("shown.ans", 3);
  rig.Run({"/B", rig.dir.Path() + "*.ans"});
  EXPECT_EQ(rig.Row(2), "");
  EXPECT_EQ(rig.Row(3), "shown.ans");
}

TEST(QuickViewer, NotFoundIsReportedAndTheNextFilespecStillShown) {
  QuickRig rig;
  rig.Art("there.ans", 5);
  rig.Run({"/B", rig.dir.Path() + "nothing", rig.dir.Path() + "there"});
  // The report is still there after the next file because /B keeps the screen from being cleared
  // between files.
  EXPECT_EQ(rig.Row(1), "Filespec Not Found -- " + rig.dir.Path() + "nothing.ANS");
  EXPECT_EQ(rig.backend.BellTimesUs().size(), 2u);
  EXPECT_EQ(rig.Row(5), "there.ans");
  // The report is held on the screen for three seconds, measured on the backend's clock in
  // microseconds.
  EXPECT_GE(rig.backend.NowUs(), 3'000'000);
}

// Every filespec that matched nothing and every file that could not be shown is named once on the
// report with its reason, and makes the run's code 1; the screen says what it always said.
TEST(QuickViewer, FailuresAreNamedWithTheirReasonAndEndWithCodeOne) {
  struct Case {
    std::string name;
    std::string argument;  // "@" stands for the test directory
    std::string screen;    // the first row
    std::string report;    // after "zarpoq: "
  };
  const Case cases[] = {
      {"missing", "@nosuch", "Filespec Not Found -- @nosuch.ANS", "@nosuch.ANS: no such file"},
      {"missing with its extension", "@nosuch.ans", "Filespec Not Found -- @nosuch.ans", "@nosuch.ans: no such file"},
      {"directory as typed", "@adir", "Filespec Not Found -- @adir.ANS", "@adir: is a directory"},
      {"directory with a period", "@a.dir", "Filespec Not Found -- @a.dir", "@a.dir: is a directory"},
      {"a file the default extension passes by", "@plain", "Filespec Not Found -- @plain.ANS",
       "@plain.ANS: no such file"},
      {"wildcard", "@*.xyz", "Filespec Not Found -- @*.xyz", "@*.xyz: no such file"},
      {"odd name", "@bad\x1b]0;x\x07", "Filespec Not Found -- @bad?]0;x?.ANS", "@bad?]0;x?.ANS: no such file"},
  };
  for (const Case& c : cases) {
    QuickRig rig;
    // Three things that exist but cannot be shown under the name given. adir and plain have no
    // extension, so the search is for adir.ANS and plain.ANS; a.dir has a period and is looked for
    // as it stands.
    mkdir((rig.dir.Path() + "adir").c_str(), 0700);
    mkdir((rig.dir.Path() + "a.dir").c_str(), 0700);
    rig.dir.Write("plain", "text");
    // Puts the test directory in place of the marker, so that the argument, the screen text and
    // the report of a case are all written the same way.
    const auto here = [&rig](std::string text) {
      for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) text.replace(at, 1, rig.dir.Path());
      return text;
    };
    // The same filespec is given twice, to see that the report names it once.
    EXPECT_EQ(rig.Run({here(c.argument), here(c.argument)}), 1) << c.name;
    EXPECT_EQ(rig.Row(1), here(c.screen)) << c.name;
    EXPECT_EQ(rig.failures.Text(), "zarpoq: " + here(c.report) + "\n") << c.name << ": once for both";
  }

  QuickRig shown;
  // The opposite case: a file that is shown gives code 0 and leaves the report empty.
  shown.Art("there.ans", 5);
  EXPECT_EQ(shown.Run({shown.dir.Path() + "there"}), 0);
  EXPECT_TRUE(shown.failures.Empty());
}

TEST(QuickViewer, AFileThatCannotBeReadIsNamedWithItsReason) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  QuickRig rig;
  rig.Art("secret.ans", 2);
  // Without any permission the file is still found by its name, since that takes the directory
  // alone, but it cannot be opened. The screen therefore has a different message from that for a
  // filespec without matches.
  chmod((rig.dir.Path() + "secret.ans").c_str(), 0);
  EXPECT_EQ(rig.Run({rig.dir.Path() + "secret"}), 1);
  EXPECT_EQ(rig.Row(1), "File: " + rig.dir.Path() + "secret.ans : NOT FOUND");
  EXPECT_EQ(rig.failures.Text(), "zarpoq: " + rig.dir.Path() + "secret.ans: permission denied\n");
}

TEST(QuickViewer, AFirstArgumentThatAsksForHelpShowsTheUsageScreenWithoutTheNote) {
  for (const std::string first : {"/?", "/H", "/h"}) {
    QuickRig rig;
    rig.Art("a.ans", 2);
    // The file named after the switch is not shown, and asking for help counts as success.
    EXPECT_EQ(rig.Run({first, rig.dir.Path() + "a.ans"}), 0) << first;
    EXPECT_NE(rig.Row(1).find("ZARPO Quick 2.0"), std::string::npos) << first;
    EXPECT_NE(rig.Row(5).find("[/F]"), std::string::npos) << rig.Row(5);
    EXPECT_EQ(rig.Row(17), "") << first << ": no line says that no parameters were given";
  }
  QuickRig later;  // only the first argument asks
  later.Art("a.ans", 2);
  later.Run({"/B", later.dir.Path() + "a.ans", "/?"});
  EXPECT_EQ(later.Row(2), "a.ans");
}

TEST(QuickViewer, TheBannerRowIsClearedToItsColoursFirst) {
  QuickRig rig;
  rig.Art("a.ans", 2);  // its status line waits on the bottom row
  rig.Run({rig.dir.Path() + "a.ans"});
  EXPECT_EQ(rig.Row(25).find("key"), std::string::npos) << rig.Row(25);
  // Columns where the banner has no text. They must be blank and blue, not left over from the
  // status line; the upper four bits of the attribute are the background, 1 for blue.
  for (const int column : {23, 71, 80}) {
    EXPECT_EQ(rig.At(column, 25).Character, ' ') << column;
    EXPECT_EQ(rig.At(column, 25).Attribute >> 4, 1) << column << ": on blue";
  }
}

TEST(QuickViewer, PrefixIsTheFilespecsOwnDirectory) {
  QuickRig rig;
  mkdir((rig.dir.Path() + "one").c_str(), 0700);
  mkdir((rig.dir.Path() + "two").c_str(), 0700);
  rig.dir.Write("one/a.ans", "\x1b[2;1HA");
  rig.dir.Write("two/b.ans", "\x1b[3;1HB");
  // Each filespec's matches must be opened in that filespec's own directory; with the first one's
  // prefix, b.ans would not be found.
  rig.Run({"/B", rig.dir.Path() + "one/*", rig.dir.Path() + "two/*.ans"});
  EXPECT_EQ(rig.Row(2), "A");
  EXPECT_EQ(rig.Row(3), "B");
  // A period anywhere, even in the folder part, keeps the default extension from being added.
  EXPECT_EQ(CompleteFilespec("../art/x"), "../art/x");
  EXPECT_EQ(CompleteFilespec("x"), "x.ANS");
  // The closing slash belongs to the prefix, so a file name can be put straight after it. A name
  // without a folder gives an empty prefix.
  EXPECT_EQ(DirectoryPrefixOf("/home/art/x.ans"), "/home/art/");
  EXPECT_EQ(DirectoryPrefixOf("x.ans"), "");
}

TEST(QuickViewer, EscapeEndsTheWholeRun) {
  QuickRig rig;
  rig.Art("a.ans", 2);
  rig.Art("b.ans", 3);
  rig.Art("c.ans", 4);
  // 27 is Escape. It has to stop both the other matches of the first filespec and the second
  // filespec, yet the banner is still written.
  rig.backend.ScheduleKey(1, 27);  // at the final wait of the first file
  rig.Run({"/B", rig.dir.Path() + "*", rig.dir.Path() + "c"});
  EXPECT_EQ(rig.Row(2), "a.ans");
  EXPECT_EQ(rig.Row(3), "");
  EXPECT_EQ(rig.Row(4), "");
  EXPECT_EQ(rig.Row(25).substr(0, 16), " ZARPO Quick 2.0");
}

TEST(QuickViewer, CondensedRowsForTheFilesBannerAfterSwitchingBack) {
  QuickRig rig;
  rig.backend.SetMaxRows(50);
  // Row 45 exists only in the condensed mode, which the backend has to allow first.
  rig.Art("a.ans", 45);
  rig.Run({"/C", "/B", rig.dir.Path() + "a"});
  // The 25 rows must be back before the banner is written, as it goes on row 25.
  EXPECT_EQ(rig.platform.ScreenRows(), 25);
  EXPECT_EQ(rig.Row(25).substr(0, 16), " ZARPO Quick 2.0");
}

TEST(QuickViewer, OddNamesAreShownWithQuestionMarks) {
  QuickRig rig;
  rig.Run({rig.dir.Path() + "bad\x01\xff" "name"});
  // The control byte and the byte above 127 each become one question mark, so the name keeps its
  // length.
  EXPECT_EQ(rig.Row(1), "Filespec Not Found -- " + rig.dir.Path() + "bad??name.ANS");
}

}  // namespace
}  // namespace zarpo
