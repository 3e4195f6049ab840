// The slide show's run: usage and the missing-script messages, the script's files in order and
// again from the first, the switches of a line holding for that line only, keys left over, Escape
// ending the show and the closing banner; and the splitting of a script line.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "pack_maker.h"
#include "programs/quick/failure_report.h"
#include "programs/quick/usage_screens.h"
#include "programs/show/script_text.h"
#include "programs/show/slide_show.h"
#include "test_support.h"

namespace zarpo {
namespace {

// What the screen was like when a display rang its bell.
struct Probe {
  std::string Shown;  // the top row: the test pictures write their name there
  int64_t TimeMs;
  int Rows;
};

// Notes every bell; each test picture rings once after its name, so the notes tell which picture
// was shown, when it got there and in which row mode. A show that goes round without end fails
// the test instead of hanging it.
class ProbeBackend : public HeadlessBackend {
 public:
  static constexpr size_t kRunaway = 40;

  void Watch(const ScreenBuffer& screen) { screen_ = &screen; }
  const std::vector<Probe>& Probes() const { return probes_; }

  void Bell() override {
    HeadlessBackend::Bell();
    probes_.push_back({ScreenRowText(*screen_, 1), NowUs() / 1000, screen_->Rows()});
    if (probes_.size() > kRunaway) throw std::runtime_error("the slide show did not end");
  }

 private:
  const ScreenBuffer* screen_ = nullptr;
  std::vector<Probe> probes_;
};

// Displays are spaced by keys at these intervals, so that display k starts at k * kSpacingMs.
constexpr int64_t kSpacingMs = 10'000;
const std::string kMusic = "\x1b[MFT255L64C\x0e";  // one short note

struct ShowRig {
  ProbeBackend backend;
  Platform platform{backend, backend};
  Viewer viewer{platform};
  TempDir dir;
  FailureReport failures{"zarposs"};

  ShowRig() {
    backend.Watch(platform.Screen());
    viewer.SetUnreadableReport(failures.Collector());
  }

  // A picture that writes its name at the top left and rings; then whatever follows.
  void Art(const std::string& name, const std::string& after = "") {
    dir.Write(name, "\x1b[1;1H" + name + "\a" + after);
  }
  // "@" in a script or an argument stands for the test directory.
  std::string Here(std::string text) const {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
      text.replace(at, 1, dir.Path());
    }
    return text;
  }
  std::string Script(const std::string& text, const std::string& name = "show.txt") {
    return dir.Write(name, Here(text));
  }
  // A plain key ends each of the first n displays; the idle Escape ends the one after them.
  void Keys(int n) {
    for (int k = 1; k <= n; ++k) backend.ScheduleKey(k * kSpacingMs, 'x');
  }
  int Run(const std::vector<std::string>& arguments) { return RunSlideShow(platform, viewer, arguments); }

  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const Probe& probe : backend.Probes()) names.push_back(probe.Shown);
    return names;
  }
  size_t NotesBetween(int64_t from_ms, int64_t to_ms) const {
    size_t notes = 0;
    for (const auto& tone : backend.Tones()) {
      if (tone.Hertz != 0 && tone.TimeUs >= from_ms * 1000 && tone.TimeUs < to_ms * 1000) ++notes;
    }
    return notes;
  }
  bool ScreenHolds(const std::string& text) const {
    for (int row = 1; row <= platform.ScreenRows(); ++row) {
      if (Row(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  const Cell& At(int column, int row) const { return platform.Screen().At(column, row); }
  std::string Row(int row) const { return ScreenRowText(platform.Screen(), row); }
  std::string RowBytes(int row) const { return ScreenRowBytes(platform.Screen(), row); }
};

using Names = std::vector<std::string>;

TEST(SlideShowLine, SplitsAtBlanksOnly) {
  struct Case {
    std::string line, file;
    Names switches;
  };
  const Case cases[] = {
      {"a.ans", "a.ans", {}},
      {"a.ans /S9600 /M", "a.ans", {"/S9600", "/M"}},
      {"   a.ans    /M  /S300   ", "a.ans", {"/M", "/S300"}},
      {"a.ans\t/M x", "a.ans\t/M", {"x"}},  // a tab belongs to the word
      {"../art/x.ans word", "../art/x.ans", {"word"}},
      {"", "", {}},
      {"     ", "", {}},
  };
  for (const Case& c : cases) {
    const ScriptLine line = SplitScriptLine(c.line);
    EXPECT_EQ(line.FileName, c.file) << c.line;
    EXPECT_EQ(line.Switches, c.switches) << c.line;
  }
}

TEST(SlideShow, NoArgumentsShowsOnlyTheUsageScreen) {
  ShowRig rig;
  EXPECT_EQ(rig.Run({}), 0);
  EXPECT_NE(rig.Row(1).find("ZARPO Slide Show 1.0"), std::string::npos);
  EXPECT_NE(rig.Row(20).find("No Parameters were specified on command line!"), std::string::npos);
  EXPECT_EQ(rig.Row(25), "");
}

TEST(SlideShow, MissingOrUnreadableScriptIsReportedWithoutBanner) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;  // "@" stands for the test directory
    std::string reported;
    std::string reason;  // on standard error, after the name
  };
  const Case cases[] = {
      {"missing", {"/M", "@none.txt"}, "@none.txt", "no such file"},
      {"first of two missing", {"@none.txt", "@show.txt"}, "@none.txt", "no such file"},
      {"second of two missing", {"@show.txt", "@none.txt"}, "@none.txt", "no such file"},
      {"directory", {"@dir.txt"}, "@dir.txt", "is a directory"},
      {"wildcard that matches", {"@*.txt"}, "@*.txt", "no such file"},
      {"odd name", {"@bad\x01\xff.txt"}, "@bad??.txt", "no such file"},
  };
  for (const Case& c : cases) {
    ShowRig rig;
    rig.Art("a.ans");
    rig.Script("@a.ans\n");
    mkdir((rig.dir.Path() + "dir.txt").c_str(), 0700);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(rig.Here(argument));
    rig.platform.ConsoleWrite("junk");
    EXPECT_EQ(rig.Run(arguments), 1) << c.name;
    EXPECT_EQ(rig.Row(1), "Could not find Slide Show INPUT file " + rig.Here(c.reported)) << c.name;
    EXPECT_EQ(rig.failures.Text(), "zarposs: " + rig.Here(c.reported) + ": " + c.reason + "\n") << c.name;
    EXPECT_EQ(rig.backend.BellTimesUs().size(), 1u) << c.name;  // the message's bell, no display
    EXPECT_EQ(rig.Row(25), "") << c.name;
    EXPECT_EQ(rig.platform.TextAttribute(), 7) << c.name;
  }
}

TEST(SlideShow, MissingScriptUndoesTheCommandLineRowMode) {
  ShowRig rig;
  rig.Run({"/C", rig.dir.Path() + "none.txt"});
  EXPECT_EQ(rig.platform.ScreenRows(), 25);
  EXPECT_EQ(rig.Row(1), "Could not find Slide Show INPUT file " + rig.dir.Path() + "none.txt");
}

TEST(SlideShow, OnlySwitchesReportTheFirstArgumentAndEndWithTheBanner) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"/M", "/S2400"}, std::vector<std::string>{"/B", "/?"}}) {
    ShowRig rig;
    rig.platform.ConsoleWrite("junk");
    EXPECT_EQ(rig.Run(arguments), 1);
    EXPECT_EQ(rig.Row(1), "Filespec Not Found -- " + arguments[0]);
    EXPECT_EQ(rig.backend.BellTimesUs(), (std::vector<int64_t>{0, 0}));
    EXPECT_GE(rig.backend.NowUs(), 3'000'000);
    EXPECT_EQ(rig.Row(25).substr(0, 20), " ZARPO Show 1.0    *");
    EXPECT_EQ(rig.failures.Text(), "zarposs: " + arguments[0] + ": no script was named\n");
  }
}

TEST(SlideShow, AFirstArgumentThatAsksForHelpShowsTheUsageScreenWithoutTheNote) {
  for (const std::string first : {"/?", "/H", "/h"}) {
    ShowRig rig;
    rig.Art("a.ans");
    EXPECT_EQ(rig.Run({first, rig.Script("@a.ans\n")}), 0) << first;
    EXPECT_NE(rig.Row(1).find("ZARPO Slide Show 1.0"), std::string::npos) << first;
    EXPECT_EQ(rig.Row(20), "") << first << ": no line says that no parameters were given";
    EXPECT_TRUE(rig.Shown().empty()) << first;
  }
}

TEST(SlideShow, AScriptThatIsNotTextIsRefusedBeforeTheShow) {
  ShowRig rig;
  rig.Art("a.ans");
  const std::string script = rig.dir.Write("show.bin", std::string("a.ans\n\0\x01\x02", 9));
  EXPECT_EQ(rig.Run({script}), 1);
  EXPECT_EQ(rig.backend.BellTimesUs().size(), 1u);  // the message's bell, no display
  EXPECT_EQ(rig.Row(1), "Slide Show INPUT file is not text: " + script);
  EXPECT_EQ(rig.Row(25), "");
  EXPECT_EQ(rig.failures.Text(), "zarposs: " + script + ": is not a text file\n");
}

TEST(SlideShowScript, TextIsToldFromOtherBytesByItsFirstFourKibibytes) {
  const std::string cp437_art_names = "\xc9\xcd\xbb caf\xc3\xa9.ans /S9600\r\n";
  EXPECT_TRUE(LooksLikeScriptText(""));
  EXPECT_TRUE(LooksLikeScriptText("a.ans\r\nb.ans\tword /M\n" + cp437_art_names));
  EXPECT_FALSE(LooksLikeScriptText(std::string("a.ans\0", 6)));
  EXPECT_TRUE(LooksLikeScriptText("abc\x1b"));     // a quarter of the bytes are controls
  EXPECT_FALSE(LooksLikeScriptText("ab\x1b\x1b"));  // more than a quarter
  // Only the head counts: controls after it do not refuse a long script.
  EXPECT_TRUE(LooksLikeScriptText(std::string(kScriptHeadBytes, 'a') + std::string(kScriptHeadBytes, '\x01')));
}

// The files in order, then the first again; line ends of both kinds, a last line without its end,
// blank lines that never reach the engine, and /F on the command line changing nothing.
TEST(SlideShow, ShowsTheLinesInOrderAndStartsOver) {
  struct Case {
    std::string name, script;
    std::vector<std::string> switches;
  };
  const Case cases[] = {
      {"LF", "@a.ans\n@b.ans\n@c.ans\n", {}},
      {"CR LF, last line without end", "@a.ans\r\n@b.ans\r\n@c.ans", {}},
      {"LF, last line without end", "@a.ans\n@b.ans\n@c.ans", {}},
      {"blank lines", "\n   \n@a.ans\n\r\n\n@b.ans\n  \n@c.ans\n\n", {}},
      {"/F ignored", "@a.ans\n@b.ans /F\n@c.ans\n", {"/F"}},
  };
  for (const Case& c : cases) {
    ShowRig rig;
    for (const char* name : {"a.ans", "b.ans", "c.ans"}) rig.Art(name);
    std::vector<std::string> arguments = c.switches;
    arguments.push_back("/B");  // nothing is blanked: a report of the engine would stay visible
    arguments.push_back(rig.Script(c.script));
    rig.Keys(3);
    EXPECT_EQ(rig.Run(arguments), 0) << c.name;
    EXPECT_EQ(rig.Shown(), (Names{"a.ans", "b.ans", "c.ans", "a.ans"})) << c.name;
    EXPECT_FALSE(rig.ScreenHolds("NOT FOUND")) << c.name;
    EXPECT_EQ(rig.Row(25).substr(0, 15), " ZARPO Show 1.0") << c.name;
  }
}

TEST(SlideShow, ALineMayNameAFileInsideAPackAndAnEncryptedOneIsReportedForAWhile) {
  ShowRig rig;
  rig.Art("a.ans");
  rig.dir.Write("art.zip", MakePack("zip", {{"SUB/B.ANS", "\x1b[1;1Hb in the pack\a"}}));
  rig.dir.Write("locked.zip", MakePack("zip", {{"LOCKED.ANS", "\x1b[1;1Hlocked\a"}}, "password"));
  rig.Keys(2);
  rig.Run({rig.Script("@a.ans\n@locked.zip/locked.ans\n@ART.ZIP/sub/b.ans\n")});
  ASSERT_EQ(rig.Shown(), (Names{"a.ans", "b in the pack", "a.ans"}));
  // The first key ends a.ans; the report of the encrypted member then stays its three seconds.
  EXPECT_EQ(rig.backend.Probes()[1].TimeMs - kSpacingMs, 3000);
}

TEST(SlideShow, EscapeEndsTheShowAndTheBannerIsWrittenOnTheLastRow) {
  ShowRig rig;
  rig.Art("a.ans");
  rig.Art("b.ans");
  rig.Run({rig.Script("@a.ans\n@b.ans\n")});  // the idle Escape answers the first final wait
  EXPECT_EQ(rig.Shown(), (Names{"a.ans"}));
  EXPECT_EQ(rig.RowBytes(25).substr(0, 23), " ZARPO Show 1.0    *   ");
  for (int column = 1; column <= 23; ++column) {
    EXPECT_EQ(rig.At(column, 25).Attribute, column == 20 ? 31 : 30) << column;
  }
  EXPECT_EQ(rig.RowBytes(25).substr(23, kMakersNotice.size()), kMakersNotice);
  EXPECT_EQ(rig.At(24, 25).Attribute, 27);
  EXPECT_EQ(rig.At(23 + static_cast<int>(kMakersNotice.size()), 25).Attribute, 27);
  EXPECT_EQ(rig.RowBytes(25).substr(59, 12), "\x02 KELVORA \x02 ");
  for (int column = 60; column <= 71; ++column) {
    EXPECT_EQ(rig.At(column, 25).Attribute, column == 60 || column == 70 ? 23 : 28) << column;
  }
  EXPECT_EQ(rig.platform.TextAttribute(), 7);
  EXPECT_EQ(rig.platform.CursorRow(), 25);
  EXPECT_EQ(rig.platform.CursorColumn(), 1);
}

TEST(SlideShow, TwoScriptArgumentsTheSecondIsTheScript) {
  ShowRig rig;
  rig.Art("a.ans");
  rig.Art("c.ans");
  const std::string first = rig.Script("@c.ans\n", "first.txt");
  const std::string second = rig.Script("@a.ans\n", "second.txt");
  rig.Run({first, "/B", second});
  EXPECT_EQ(rig.Shown(), (Names{"a.ans"}));
}

// "a.ans" with a line's /S300 and /M, "b.ans" with the command line's options (no pacing, music),
// then "a.ans" again with its line's switches.
TEST(SlideShow, LineSpeedAndMusicSwitchesHoldForTheirLineOnly) {
  const std::string lines[] = {
      "@a.ans /S300 /M",
      "@a.ans   /m      /s300   ",
      "   @a.ans /M /F word /S300",
  };
  for (const std::string& line : lines) {
    ShowRig rig;
    rig.Art("a.ans", kMusic);
    rig.Art("b.ans", kMusic);
    rig.Keys(2);
    rig.Run({rig.Script(line + "\n@b.ans\n")});
    const std::vector<Probe>& probes = rig.backend.Probes();
    ASSERT_EQ(rig.Shown(), (Names{"a.ans", "b.ans", "a.ans"})) << line;
    // Seven paced steps (the position, five letters, the bell) at 60 ms each.
    EXPECT_EQ(probes[0].TimeMs, 420) << line;
    EXPECT_EQ(probes[1].TimeMs, kSpacingMs) << line;
    EXPECT_EQ(probes[2].TimeMs, 2 * kSpacingMs + 420) << line;
    EXPECT_EQ(rig.NotesBetween(0, kSpacingMs), 0u) << line;
    EXPECT_GT(rig.NotesBetween(kSpacingMs, 2 * kSpacingMs), 0u) << line;
    EXPECT_EQ(rig.NotesBetween(2 * kSpacingMs, 3 * kSpacingMs), 0u) << line;
  }
}

TEST(SlideShow, CommandLineOptionsComeBackAfterALineChangedThem) {
  ShowRig rig;
  rig.Art("a.ans", kMusic);
  rig.Art("b.ans", kMusic);
  rig.Keys(2);
  rig.Run({"/S9600", "/M", rig.Script("@a.ans /S300\n@b.ans\n")});
  const std::vector<Probe>& probes = rig.backend.Probes();
  ASSERT_EQ(rig.Shown(), (Names{"a.ans", "b.ans", "a.ans"}));
  EXPECT_EQ(probes[0].TimeMs, 420);
  EXPECT_EQ(probes[1].TimeMs, kSpacingMs + 14);  // seven steps of 2 ms
  EXPECT_EQ(rig.NotesBetween(0, 3 * kSpacingMs), 0u);
}

// A nonstop line needs no key; the next line waits for one again.
TEST(SlideShow, NonstopHoldsForItsLineOnly) {
  ShowRig rig;
  rig.Art("a.ans");
  rig.Art("b.ans");
  rig.Keys(1);
  rig.Run({"/M", rig.Script("@a.ans /N1\n@b.ans\n")});
  const std::vector<Probe>& probes = rig.backend.Probes();
  ASSERT_EQ(rig.Shown(), (Names{"a.ans", "b.ans", "a.ans", "b.ans"}));
  EXPECT_EQ(probes[1].TimeMs, 990);  // after a's countdown of one second
  EXPECT_EQ(probes[2].TimeMs, kSpacingMs);
  EXPECT_EQ(probes[3].TimeMs, kSpacingMs + 990);
}

TEST(SlideShow, LineRowModeIsSwitchedBackAfterItsFile) {
  struct Case {
    std::vector<std::string> switches;
    std::vector<int> rows;  // of the displays a, b, a
  };
  const Case cases[] = {
      {{}, {50, 25, 50}},
      {{"/C"}, {25, 50, 25}},  // the line's /C toggles the command line's condensed mode
  };
  for (const Case& c : cases) {
    ShowRig rig;
    rig.Art("a.ans");
    rig.Art("b.ans");
    rig.Keys(2);
    std::vector<std::string> arguments = c.switches;
    arguments.push_back(rig.Script("@a.ans /C\n@b.ans\n"));
    rig.Run(arguments);
    ASSERT_EQ(rig.Shown(), (Names{"a.ans", "b.ans", "a.ans"}));
    std::vector<int> rows;
    for (const Probe& probe : rig.backend.Probes()) rows.push_back(probe.Rows);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(rig.platform.ScreenRows(), 25);
    EXPECT_EQ(rig.Row(25).substr(0, 15), " ZARPO Show 1.0");
  }
}

TEST(SlideShow, KeysLeftAfterAFileAreDiscarded) {
  struct Case {
    std::string name;
    std::vector<uint16_t> keys;  // Escape ends the final wait, the others are left waiting
  };
  const Case cases[] = {
      {"one key", {27, 'x'}},
      {"two keys", {27, 'x', 'y'}},
      {"extended key", {27, ExtendedKey(Scan::F1)}},  // reads as two characters
  };
  for (const Case& c : cases) {
    ShowRig rig;
    rig.Art("a.ans");
    for (const uint16_t key : c.keys) rig.backend.ScheduleKey(1, key);
    rig.Run({rig.Script("@a.ans\n")});
    EXPECT_EQ(rig.Shown(), (Names{"a.ans"})) << c.name;
    EXPECT_FALSE(rig.platform.KeyWaiting()) << c.name;
  }
}

// Run in a child process under an alarm: a show that went round the script without end would
// otherwise hang the suite.
TEST(SlideShowDeathTest, ScriptWithoutAFileEndsAtOnceWithTheBanner) {
  const auto run_all = [] {
    alarm(30);
    bool ended = true;
    for (const std::string script : {"", "\n", "  \r\n\n   "}) {
      ShowRig rig;
      rig.Run({rig.Script(script)});
      if (!rig.backend.BellTimesUs().empty() || rig.backend.NowUs() != 0 || !rig.Row(1).empty() ||
          rig.Row(25).substr(0, 15) != " ZARPO Show 1.0") {
        std::fprintf(stderr, "script [%s]: [%s] [%s]\n", script.c_str(), rig.Row(1).c_str(),
                     rig.Row(25).c_str());
        ended = false;
      }
    }
    std::_Exit(ended ? 0 : 1);
  };
  EXPECT_EXIT(run_all(), ::testing::ExitedWithCode(0), "");
}

// A script of files that cannot be shown ends after one pass: each named once on the report with
// its line, the banner written. Run in a child process under an alarm, as a show that went round
// without end would hang the suite.
TEST(SlideShowDeathTest, APassInWhichNoFileCouldBeShownEndsTheShow) {
  const auto run = [] {
    alarm(30);
    ShowRig rig;
    mkdir((rig.dir.Path() + "adir").c_str(), 0700);
    const std::string script = rig.Script("@none.ans /S9600\n\n@adir\r\n");
    const int code = rig.Run({script});
    const std::string expected = "zarposs: " + script + ": line 1: " + rig.dir.Path() + "none.ans: no such file\n" +
                                 "zarposs: " + script + ": line 3: " + rig.dir.Path() + "adir: is a directory\n";
    bool ended = code == 1 && rig.failures.Text() == expected && rig.ScreenHolds(" : NOT FOUND") &&
                 rig.Row(25).substr(0, 15) == " ZARPO Show 1.0";
    if (!ended) std::fprintf(stderr, "code %d, report [%s]\n", code, rig.failures.Text().c_str());
    std::_Exit(ended ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// Keys are read between the reports: Escape ends the show at the first line that cannot be shown,
// and a script with a file that can be shown still goes round after reporting the others once.
TEST(SlideShow, EscapeEndsTheShowWhileFilesAreReportedAndEachIsReportedOnce) {
  ShowRig rig;
  rig.backend.ScheduleKey(0, 27);
  const std::string script = rig.Script("@one.ans\n@two.ans\n@three.ans\n");
  EXPECT_EQ(rig.Run({script}), 1);
  EXPECT_EQ(rig.failures.Text(), "zarposs: " + script + ": line 1: " + rig.dir.Path() + "one.ans: no such file\n");
  EXPECT_EQ(rig.Row(25).substr(0, 15), " ZARPO Show 1.0");

  ShowRig again;
  again.Art("a.ans");
  again.Keys(2);  // the third display of a.ans ends with the idle Escape
  const std::string other = again.Script("@gone.ans\n@a.ans\n");
  EXPECT_EQ(again.Run({other}), 1);
  EXPECT_EQ(again.Shown(), (Names{"a.ans", "a.ans", "a.ans"}));
  EXPECT_EQ(again.failures.Text(), "zarposs: " + other + ": line 1: " + again.dir.Path() + "gone.ans: no such file\n");
}

TEST(SlideShow, TheBannerRowIsClearedToItsColoursFirst) {
  ShowRig rig;
  rig.Art("a.ans");  // its status line waits on the bottom row; the idle Escape ends it
  rig.Run({rig.Script("@a.ans\n")});
  EXPECT_EQ(rig.Row(25).find("key"), std::string::npos) << rig.Row(25);
  for (const int column : {21, 75, 80}) {
    EXPECT_EQ(rig.At(column, 25).Character, ' ') << column;
    EXPECT_EQ(rig.At(column, 25).Attribute >> 4, 1) << column << ": on blue";
  }
}

// A relative name is looked up in the current directory first, then beside the script.
TEST(SlideShow, RelativeNamesAreLookedUpHereFirstThenBesideTheScript) {
  ShowRig rig;
  mkdir((rig.dir.Path() + "scripts").c_str(), 0700);
  mkdir((rig.dir.Path() + "here").c_str(), 0700);
  rig.Art("scripts/beside.ans");
  rig.Art("scripts/both.ans");
  rig.dir.Write("here/both.ans", "\x1b[1;1Hhere/both.ans\a");
  rig.Keys(1);
  const std::string script = rig.Script("beside.ans\nboth.ans\n", "scripts/show.txt");
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(rig.dir.Path() + "here");
  const int code = rig.Run({script});
  std::filesystem::current_path(previous);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(rig.Shown(), (Names{"scripts/beside.ans", "here/both.ans"}));
}

}  // namespace
}  // namespace zarpo
