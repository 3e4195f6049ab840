// One display from opening to closing: blocks and their keyboard checks, pacing, the page pause and
// countdown, and the result that tells the caller whether to stop the whole run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "test_support.h"

namespace zarpo {
namespace {

// A std::string, so that E + "[10;10H" joins strings; two literals could not be added.
const std::string E = "\x1b";

TEST(Display, MissingFileIsReportedAtTheCursorAndNothingElse) {
  EngineRig rig;
  rig.platform.ConsoleWrite("old picture");
  // The line end moves the cursor to row 2, where the message must appear. Row 1 keeps its text,
  // so a failed open must not blank the screen first.
  rig.platform.ConsoleWriteLine("");
  EXPECT_EQ(rig.viewer.ViewAnsiFile(rig.dir.Path(), "none.ans", "", 0, 3, 0, false, true, true, false), 0);
  EXPECT_EQ(rig.Row(1), "old picture");
  EXPECT_EQ(rig.Row(2), "File: " + rig.dir.Path() + "none.ans : NOT FOUND");
  EXPECT_EQ(rig.CursorRow(), 3);
  EXPECT_EQ(rig.backend.IdleReads(), 0) << "no final wait after a failed open";
}

TEST(Display, DirectoriesAndPrefixesWithoutSeparatorAreNotFound) {
  EngineRig rig;
  mkdir((rig.dir.Path() + "sub").c_str(), 0700);
  rig.dir.Write("sub/x.ans", "X");
  EXPECT_EQ(rig.viewer.ViewAnsiFile(rig.dir.Path(), "sub", "", 0, 3, 0, false, true, true, false), 0);
  EXPECT_NE(rig.Row(1).find("NOT FOUND"), std::string::npos);
  // Prefix and name are joined as they stand: ".../sub" and "x.ans" give ".../subx.ans", which
  // does not exist although sub/x.ans does.
  const std::string without_separator = rig.dir.Path() + "sub";
  rig.viewer.ViewAnsiFile(without_separator, "x.ans", "", 0, 3, 0, false, true, true, false);
  EXPECT_EQ(rig.Row(2), "File: " + without_separator + "x.ans : NOT FOUND");
}

TEST(Display, ReadOnlyFileIsShown) {
  EngineRig rig;
  const std::string path = rig.dir.Write("ro.ans", "Hello");
  chmod(path.c_str(), 0444);
  rig.backend.TypeKeys(1, "x");
  EXPECT_EQ(rig.viewer.ViewAnsiFile(rig.dir.Path(), "ro.ans", "", 0, 3, 0, false, true, true, false), 0);
  EXPECT_EQ(rig.Row(1), "Hello");
}

TEST(Display, UpperCaseNameOpensLowerCaseFile) {
  EngineRig rig;
  rig.dir.Write("art.ans", "Hi");
  rig.backend.TypeKeys(1, "x");
  rig.viewer.ViewAnsiFile(rig.dir.Path(), "ART.ANS", "", 0, 3, 0, false, true, true, false);
  EXPECT_EQ(rig.Row(1), "Hi");
}

// Keys are scheduled at 1 ms or later: every display starts by discarding the keys already waiting.
TEST(Display, EmptyFileGivesStatusLineAndFinalWait) {
  EngineRig rig;
  rig.platform.ConsoleWrite("old");
  rig.backend.TypeKeys(1, "x");
  // View goes through the status line and the final wait, so a key must be scheduled for it.
  // Interpret, used by other tests, draws the bytes without that ending.
  EXPECT_EQ(rig.View(""), 0);
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(25).substr(0, 8), "art.ans ");
  // Row drops trailing blanks, so the 14 characters from column 65 are all that is left. RowBytes,
  // used further down, keeps them.
  EXPECT_EQ(rig.Row(25).substr(64), "Press any key!");
  // An attribute is the foreground plus 16 times the background: 14 + 16 is yellow on blue, 12 +
  // 16 light red on blue.
  EXPECT_EQ(rig.At(1, 25).Attribute, 14 + 16);
  EXPECT_EQ(rig.At(40, 25).Attribute, 14 + 16) << "the whole bottom row is a blue bar";
  EXPECT_EQ(rig.At(65, 25).Attribute, 12 + 16);
  EXPECT_EQ(rig.platform.TextAttribute(), 12 + 16) << "closing colours are left";
}

TEST(Display, WithoutBlankingThePictureIsDrawnOverTheScreen) {
  EngineRig rig;
  rig.platform.ConsoleWrite("0123456789");
  ViewOptions options;
  options.BlankScreen = false;
  // Drawing starts at the top left although the earlier text left the cursor in column 11, so only
  // "01" is overwritten.
  rig.Interpret("ab", options);
  EXPECT_EQ(rig.Row(1), "ab23456789");
}

TEST(Display, StatusLineOf80CharactersScrollsBeforeThePrompt) {
  EngineRig rig;
  // With the space after it the name fills all 80 columns of the bottom row. That scrolls the
  // screen: the name ends in row 24 and "TOP" leaves row 1.
  const std::string name(79, 'n');
  rig.dir.Write(name, "TOP");
  rig.backend.TypeKeys(1, "x");
  rig.viewer.ViewAnsiFile(rig.dir.Path(), name, "", 0, 3, 0, false, true, true, false);
  EXPECT_EQ(rig.Row(24), name) << "the picture scrolled up by a row";
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(25).substr(64), "Press any key!");
}

TEST(Display, BytesAfterCtrlZAreNeverShownAlsoInLaterBlocks) {
  EngineRig rig;
  // The 311 bytes reach into a second block of 256, so the end mark must still count after the
  // block in which it was found.
  rig.Interpret(std::string(10, 'a') + "\x1a" + std::string(300, 'b'));
  EXPECT_EQ(rig.Row(1), std::string(10, 'a'));
  EXPECT_EQ(rig.Row(2), "");
}

struct ResultCase {
  const char* Name;
  std::string Input;
  ViewOptions Options;
  std::vector<std::pair<int64_t, uint16_t>> Keys;  // virtual ms, key code
  uint16_t Result;
  bool StatusLineShown;
};

std::vector<ResultCase> ResultCases() {
  ViewOptions nonstop;
  nonstop.Nonstop = true;
  nonstop.NonstopDelay = 2;
  ViewOptions paced = PacedAt(19200);
  ViewOptions paced_nonstop = paced;
  paced_nonstop.Nonstop = true;
  // At one millisecond a byte the blocks of this text end at 256, 512 and 600 ms. A key at 10 ms
  // therefore opens a pause at 256, and the key at 300 answers it. After "y" the remaining 344
  // bytes and the line end take until 646, so the "n" at 900 meets the page mark's question.
  const std::string long_text(600, 'x');
  // Escape during the display gives 1, but 0 once a key has opened a pause. "n" gives 0 at such a
  // pause and 1 at a page mark, even when a key-opened pause came earlier. In a nonstop run's
  // final countdown Escape does not change the result.
  return {
      {"AnyKeyAtTheEnd", "pic", {}, {{1, 'x'}}, 0, true},
      {"EscapeAtTheEnd", "pic", {}, {{1, 27}}, 1, true},
      {"ExtendedKeyAtTheEndIsOneKey", "pic", {}, {{1, ExtendedKey(Scan::F1)}}, 0, true},
      {"EscapeDuringDisplay", long_text, paced, {{10, 27}}, 1, false},
      {"RightButtonDuringDisplay", long_text, paced, {{10, KeyCode::RightButton}}, 1, false},
      {"EscapeAfterKeyOpenedPause", long_text, paced, {{10, 'x'}, {300, 'y'}, {400, 27}}, 0, false},
      {"NoAtKeyOpenedPause", long_text, paced, {{10, 'x'}, {300, 'n'}}, 0, false},
      {"NoAtPageMark", "a\r\n\x05" "b", {}, {{1, 'n'}}, 1, false},
      {"NoAtPageMarkAfterKeyOpenedPause", long_text + "\r\n\x05" "b", paced, {{10, 'x'}, {300, 'y'}, {900, 'n'}}, 1, false},
      {"NonstopEndsWithCountdown", "pic", nonstop, {}, 0, true},
      {"EscapeInFinalCountdownOnlyShortensIt", "pic", nonstop, {{500, 27}}, 0, true},
      {"EscapeInKeyOpenedCountdown", long_text, paced_nonstop, {{10, 'x'}, {300, 27}}, 0, false},
  };
}

class ResultRule : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultRule, DecidesWhetherTheRunStops) {
  const ResultCase& c = GetParam();
  EngineRig rig;
  // This key also answers waits beyond the script, so a case with too few keys fails on its result
  // instead of hanging.
  rig.backend.SetKeyWhenIdle('i');  // never an Escape by accident
  for (const auto& [at_ms, code] : c.Keys) rig.backend.ScheduleKey(at_ms, code);
  EXPECT_EQ(rig.View(c.Input, c.Options), c.Result);
  // rfind from position 0 tests for a prefix. The bottom row may hold other text when the display
  // was stopped.
  EXPECT_EQ(rig.Row(25).rfind("art.ans", 0) == 0, c.StatusLineShown) << rig.Row(25);
}

// The names become parts of test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Close, ResultRule, ::testing::ValuesIn(ResultCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The delays are not simply 19200 divided by the speed: that would give 16 for 1200 and 64 for
// 300. A value outside the five speeds gives no delay.
TEST(Pacing, StepDelaysOfTheFiveSpeeds) {
  EXPECT_EQ(StepDelayFor(19200), 1);
  EXPECT_EQ(StepDelayFor(9600), 2);
  EXPECT_EQ(StepDelayFor(2400), 8);
  EXPECT_EQ(StepDelayFor(1200), 15);
  EXPECT_EQ(StepDelayFor(300), 60);
  EXPECT_EQ(StepDelayFor(0), 0);
  EXPECT_EQ(StepDelayFor(65535), 0);
}

TEST(Pacing, OrdinaryBytesWaitOneStepEachAndASequenceOne) {
  EngineRig rig;
  rig.Interpret(std::string(100, 'a') + E + "[1;31;44m" + E + "[10;10H", PacedAt(2400));
  // 100 letters and two sequences are 102 steps of 8 ms, or 816,000 microseconds; the length of a
  // sequence does not count.
  EXPECT_EQ(rig.backend.NowUs(), (100 + 2) * 8 * 1000);
}

TEST(Pacing, KeyPausesAtTheEndOfTheBlockNotAtOnce) {
  EngineRig rig;
  rig.backend.ScheduleKey(100, 'x');  // during the first block
  rig.backend.ScheduleKey(300, 'n');  // answers the pause after it
  rig.Interpret(std::string(256, 'A') + "BBBB", PacedAt(19200));
  // The first block ends at 256 ms, long after the key at 100. Its 256 letters fill three rows and
  // 16 columns of the fourth, so column 17 would hold the next block's first byte.
  EXPECT_EQ(rig.RowBytes(4).substr(0, 16), std::string(16, 'A')) << "the whole first block is shown";
  EXPECT_EQ(rig.At(17, 4).Character, ' ') << "nothing of the next block";
  // Answering "n" is recorded as Escape, so code that looks at the last key needs to know only one
  // stop code.
  EXPECT_EQ(rig.viewer.State().LastKey, kEscape);
}

TEST(Pacing, KeyDuringLastBlockPausesBeforeTheStatusLine) {
  EngineRig rig;
  rig.backend.SetKeyWhenIdle('i');
  // The second block is a single byte, drawn between 256 and 257 ms, so this key can only be
  // noticed after the last byte.
  rig.backend.ScheduleKey(257, 'x');  // during the second, last block of 257 bytes
  rig.backend.ScheduleKey(400, 'y');
  rig.backend.ScheduleKey(500, 'z');
  EXPECT_EQ(rig.View(std::string(257, 'A'), PacedAt(19200)), 0);
  EXPECT_TRUE(rig.viewer.State().PromptShown);
  EXPECT_EQ(rig.backend.IdleReads(), 0) << "the question took y and the final wait z";
}

TEST(PagePause, QuestionAnsweredNoErasesItAndStops) {
  EngineRig rig;
  rig.backend.TypeKeys(1, "n");
  // The literal is split before "B" because a hexadecimal escape takes in all hex digits that
  // follow, and "\x05B" would be one character.
  rig.Interpret(E + "[25;1H" + std::string(20, '#') + E + "[1;1HA\r\n\x05" "B");
  // The question is 15 columns wide and is erased with blanks, which leaves five of the 20 marks.
  // On a stop the cursor stays behind the erased question.
  EXPECT_EQ(rig.RowBytes(25).substr(0, 20), std::string(15, ' ') + std::string(5, '#'));
  EXPECT_EQ(rig.Column(), 16);
  EXPECT_EQ(rig.CursorRow(), 25);
  EXPECT_EQ(rig.At(2, 2).Character, ' ') << "nothing after the mark";
}

TEST(PagePause, AnswerThatGoesOnRestoresCursorAndPen) {
  // Escape goes on here just as Enter does. It stops the display in the countdown, but not at the
  // question.
  for (const uint16_t key : {uint16_t{'y'}, uint16_t{27}, uint16_t{13}, ExtendedKey(Scan::F1)}) {
    EngineRig rig;
    rig.backend.ScheduleKey(1, key);
    rig.Interpret(E + "[32mA\r\n\x05" "B");
    EXPECT_EQ(rig.At(1, 2).Character, 'B') << key;
    EXPECT_EQ(rig.At(1, 2).Attribute, 2) << key;
    EXPECT_EQ(rig.RowBytes(25).substr(0, 15), std::string(15, ' ')) << key;
  }
}

TEST(PagePause, KeysTypedBeforeThePauseNeverAnswerIt) {
  EngineRig rig;
  rig.backend.SetKeyWhenIdle('y');
  // If one of these keys were taken as the answer, "B" would not be drawn; the idle "y" must
  // answer instead.
  rig.backend.TypeKeys(0, "nnn");
  rig.Interpret("A\r\n\x05" "B");
  EXPECT_EQ(rig.At(1, 2).Character, 'B');
}

TEST(PagePause, CountdownShowsEveryFigureWithoutLeftoverDigits) {
  EngineRig rig;
  ViewOptions options;
  options.Nonstop = true;
  options.NonstopDelay = 12;
  rig.Interpret("A\r\n\x05" "B", options);
  // Counting from 12 to 0 shows 13 figures but waits only 12 times, 990 ms each. The blanks after
  // the 0 show that the second digit of "12" was overwritten.
  EXPECT_EQ(rig.backend.NowUs(), 12 * 990 * 1000);
  EXPECT_EQ(rig.RowBytes(25).substr(64, 9), "PAUSE 0  ");
  EXPECT_EQ(rig.At(1, 2).Character, 'B');
}

TEST(PagePause, EscapeInCountdownStopsWithinOneStep) {
  EngineRig rig;
  ViewOptions options;
  options.Nonstop = true;
  options.NonstopDelay = 5;
  rig.backend.ScheduleKey(1500, 27);
  rig.Interpret("A\r\n\x05" "B", options);
  // The key at 1500 falls in the second step, from 990 to 1980 ms, and that step is completed. The
  // figure has then gone from 5 to 3.
  EXPECT_EQ(rig.backend.NowUs(), 2 * 990 * 1000);
  EXPECT_EQ(rig.RowBytes(25).substr(64, 7), "PAUSE 3");
  EXPECT_EQ(rig.viewer.State().LastKey, kEscape);
}

TEST(PagePause, ZeroDelayShowsZeroAndGoesOn) {
  EngineRig rig;
  ViewOptions options;
  options.Nonstop = true;
  options.NonstopDelay = 0;
  rig.Interpret("A\r\n\x05" "B", options);
  EXPECT_EQ(rig.backend.NowUs(), 0);
  EXPECT_EQ(rig.RowBytes(25).substr(64, 7), "PAUSE 0");
}

TEST(PagePause, MarkAtTheStartOfABlockSeesTheCrLfOfTheBlockBefore) {
  EngineRig rig;
  rig.backend.TypeKeys(1, "n");
  // 254 dots and the line end fill the first block exactly, so the mark opens the second. The "n"
  // is recorded only if the pause came, which needs the last bytes of the previous block to be
  // remembered.
  rig.Interpret(std::string(254, '.') + "\r\n\x05" "B");
  EXPECT_EQ(rig.viewer.State().LastKey, kEscape);
}

}  // namespace
}  // namespace zarpo

namespace zarpo {
namespace {

// Malformed files end normally: no hang, nothing shown of what cannot be read.
TEST(HostileInput, SequenceWithoutFinalCharacterWithinABlockIsDroppedAndTheDisplayGoesOn) {
  EngineRig rig;
  // The sequence is still open when the first 256 bytes end, and they are dropped. The second
  // block then draws 146 digits and the "m" as text, which puts "AFTER" in row 2, from column 68.
  rig.Interpret("\x1b[" + std::string(400, '1') + "mAFTER");
  EXPECT_NE(rig.Row(2).find("AFTER"), std::string::npos) << rig.Row(1) << "|" << rig.Row(2);
  EXPECT_EQ(rig.Row(1).find('\x1b'), std::string::npos);
}

TEST(HostileInput, EnormousParametersReadAsInvalid) {
  EngineRig rig;
  // The second sequence sets bold first, so attribute 15 would show that the huge item was
  // ignored. Reading it as 0 resets the pen to 7.
  rig.Interpret("\x1b[5;5H\x1b[99999999999999999999C@\x1b[1;99999999999999999999mX");
  EXPECT_EQ(rig.At(6, 5).Character, '@') << "an invalid count moves one column";
  EXPECT_EQ(rig.At(7, 5).Attribute, 7) << "an invalid item reads as 0";
}

TEST(HostileInput, SubstituteAsTheLastByteIsShown) {
  // The zero byte is built with a count, because the literal "\0" would convert to an empty
  // string.
  for (const std::string& last : {std::string("`"), std::string("\xf9"), std::string(1, '\0')}) {
    EngineRig rig;
    rig.Interpret("A" + last);
    EXPECT_EQ(rig.At(2, 1).Character, static_cast<uint8_t>(last[0]));
    EngineRig across;  // the substitute closes a full block and the file ends there
    across.Interpret(std::string(255, '.') + last);
    // 256 characters fill three rows of 80 and 16 columns, so the last byte is at column 16 of row
    // 4.
    EXPECT_EQ(across.At(16, 4).Character, static_cast<uint8_t>(last[0]));
  }
}

TEST(HostileInput, CtrlZInsideMusicEndsTheDisplay) {
  EngineRig rig;
  // The mark comes before the music sequence is closed and must still end the display, not be
  // taken as part of the tune.
  rig.Interpret("\x1b[MNC8\x1a" "after");
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_TRUE(rig.viewer.State().EndMarkMet);
}

TEST(HostileInput, FilesAroundTheBlockSize) {
  // The sizes lie on and beside the block limits. For 513 bytes the last index is 512, which is
  // column 33 of row 7.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{257}, size_t{513}}) {
    EngineRig rig;
    rig.backend.SetKeyWhenIdle('x');
    EXPECT_EQ(rig.View(std::string(size, 'z')), 0) << size;
    if (size == 0) continue;
    const int last = static_cast<int>(size) - 1;  // the last byte's cell
    EXPECT_EQ(rig.At(last % 80 + 1, last / 80 + 1).Character, 'z') << size;
  }
}

}  // namespace
}  // namespace zarpo
