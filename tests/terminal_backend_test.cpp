#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace zarpo {
namespace {

TEST(TerminalColours, PcColoursMapToAnsiIndexesAndBrightNeedsSixteenColours) {
  struct Case {
    int PcColour;
    int TerminalColours;
    int Expected;
  };
  const Case cases[] = {
      {0, 16, 0},  {1, 16, 4},  {2, 16, 2},  {3, 16, 6},  {4, 16, 1}, {5, 16, 5},
      {6, 16, 3},  {7, 16, 7},  {8, 16, 8},  {9, 16, 12}, {14, 16, 11}, {15, 256, 15},
      {9, 8, 4},   {14, 8, 3},  {15, 8, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColourIndex(c.PcColour, c.TerminalColours), c.Expected)
        << "PC colour " << c.PcColour << " with " << c.TerminalColours << " colours";
  }
}

TEST(TerminalColours, AttributeStylesInColourAndMonochrome) {
  const auto style = [](int fg, int bg, bool bold, bool underline, bool reverse, bool blink) {
    return TerminalStyle{fg, bg, bold, underline, reverse, blink};
  };
  struct Case {
    uint8_t Attribute;
    int TerminalColours;
    TerminalStyle Expected;
  };
  const Case cases[] = {
      {0x1E, 16, style(11, 4, false, false, false, false)},  // yellow on blue
      {0x1E, 8, style(3, 4, true, false, false, false)},     // bright as bold
      {0xC7, 16, style(7, 1, false, false, false, true)},    // blink bit, red background
      {0x07, 0, style(-1, -1, false, false, false, false)},
      {0x0F, 0, style(-1, -1, true, false, false, false)},
      {0x01, 0, style(-1, -1, false, true, false, false)},
      {0x09, 0, style(-1, -1, true, true, false, false)},
      {0x70, 0, style(-1, -1, false, false, true, false)},
      {0x30, 0, style(-1, -1, false, false, false, false)},  // only the light background reverses
      {0x87, 0, style(-1, -1, false, false, false, true)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleOfAttribute(c.Attribute, c.TerminalColours), c.Expected)
        << "attribute " << int{c.Attribute} << " with " << c.TerminalColours << " colours";
  }
}

class ScreenText : public ::testing::Test {
 protected:
  // The lines of the text, each without its newline; the text must end with one.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text does not end with a newline";
    return lines;
  }

  ScreenBuffer screen_;
};

TEST_F(ScreenText, EveryRowIsOneLineWithGlyphsColoursAndResetTrailingBlackBlanksLeftOut) {
  screen_.Put(1, 1, 'A', 0x1E);
  screen_.Put(2, 1, 1, 0x1E);     // a control byte shows as its glyph
  screen_.Put(3, 1, 0, 0x07);     // byte 0 is a blank
  screen_.Put(4, 1, 176, 0x07);
  screen_.Put(1, 2, ' ', 0x10);   // a blank on blue stays
  screen_.Put(1, 3, 255, 0x07);   // nothing but blanks on black: an empty line
  const std::vector<std::string> lines = Lines(ScreenAsText(screen_, 16));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\x1b[0;93;44mA\u263A\x1b[0;37;40m \u2591\x1b[0m");
  EXPECT_EQ(lines[1], "\x1b[0;30;44m \x1b[0m");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[24], "");
}

TEST_F(ScreenText, EightColourTerminalsGetBoldAndFiftyRowsGiveFiftyLines) {
  screen_.SetRows(50);
  screen_.Put(1, 50, 'x', 0x8C);
  const std::vector<std::string> lines = Lines(ScreenAsText(screen_, 8));
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[49], "\x1b[0;1;5;31;40mx\x1b[0m");
}

TEST_F(ScreenText, MonochromeHasNoColourSequencesAndPlainRowsNoSequencesAtAll) {
  screen_.Put(1, 1, 'p', 0x07);
  screen_.Put(1, 2, 'u', 0x01);
  screen_.Put(2, 2, 'r', 0x70);
  screen_.Put(3, 2, 'n', 0x07);
  screen_.Put(4, 2, ' ', 0x70);  // a reversed blank shows
  const std::vector<std::string> lines = Lines(ScreenAsText(screen_, 0));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "p");
  EXPECT_EQ(lines[1], "\x1b[0;4mu\x1b[0;7mr\x1b[0mn\x1b[0;7m \x1b[0m");
}

TEST(TerminalKeys, CursesFunctionKeysBecomePcKeys) {
  const CursesKeyCodes extra{700, 701};
  struct Case {
    int CursesKey;
    std::optional<uint16_t> Expected;
  };
  const Case cases[] = {
      {KEY_UP, ExtendedKey(Scan::Up)},         {KEY_DOWN, ExtendedKey(Scan::Down)},
      {KEY_LEFT, ExtendedKey(Scan::Left)},     {KEY_RIGHT, ExtendedKey(Scan::Right)},
      {KEY_HOME, ExtendedKey(Scan::Home)},     {KEY_END, ExtendedKey(Scan::End)},
      {KEY_PPAGE, ExtendedKey(Scan::PageUp)},  {KEY_NPAGE, ExtendedKey(Scan::PageDown)},
      {KEY_IC, ExtendedKey(Scan::Insert)},     {KEY_DC, ExtendedKey(Scan::Delete)},
      {KEY_F(1), ExtendedKey(59)},             {KEY_F(10), ExtendedKey(68)},
      {KEY_F(11), ExtendedKey(133)},           {KEY_F(12), ExtendedKey(134)},
      {KEY_A1, ExtendedKey(Scan::Home)},       {KEY_C3, ExtendedKey(Scan::PageDown)},
      {KEY_BACKSPACE, KeyCode::Backspace},     {KEY_ENTER, KeyCode::Enter},
      {700, ExtendedKey(Scan::CtrlHome)},      {701, ExtendedKey(Scan::CtrlEnd)},
      {KEY_F(13), std::nullopt},               {KEY_B2, std::nullopt},
      {KEY_RESIZE, std::nullopt},              {-1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateCursesKey(c.CursesKey, extra), c.Expected) << "curses key " << c.CursesKey;
  }
  EXPECT_EQ(TranslateCursesKey(-1, CursesKeyCodes{}), std::nullopt);  // no Ctrl+Home on this terminal
}

TEST(TerminalKeys, TypedCharactersBecomeTheirPcCodeOrAreDropped) {
  struct Case {
    char32_t Character;
    std::optional<uint16_t> Expected;
  };
  const Case cases[] = {
      {U'a', 'a'},         {U'~', '~'},       {13, KeyCode::Enter}, {9, KeyCode::Tab},
      {27, 27},            {8, 8},            {127, KeyCode::Backspace},
      {U'\u00E9', 130},    {U'\u2591', 176},  {U'\u263A', 1},       {U'\u00A0', 255},
      {U'\u20AC', std::nullopt},              {U'\U0001F600', std::nullopt},
      {0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateTypedCharacter(c.Character), c.Expected)
        << "character U+" << std::hex << static_cast<uint32_t>(c.Character);
  }
}

TEST(TerminalKeys, EscapeAndALetterIsAltLetter) {
  EXPECT_EQ(AltLetterKey(U'd'), ExtendedKey(32));
  EXPECT_EQ(AltLetterKey(U'D'), ExtendedKey(32));
  EXPECT_EQ(AltLetterKey(U'a'), ExtendedKey(30));
  EXPECT_EQ(AltLetterKey(U'z'), ExtendedKey(44));
  EXPECT_EQ(AltLetterKey(U'1'), std::nullopt);
  EXPECT_EQ(AltLetterKey(U'['), std::nullopt);
  EXPECT_EQ(AltLetterKey(U'\u00E9'), std::nullopt);
}

TEST(TerminalPointer, CellChangesBecomeMotionFromTheLastReportedCellThenButtonsAndWheel) {
  struct Step {
    MouseReport Report;
    KeyQueue Codes;
  };
  const auto at = [](int column, int row) {
    MouseReport report;
    report.Column = column;
    report.Row = row;
    return report;
  };
  const auto with = [](MouseReport report, bool MouseReport::*what) {
    report.*what = true;
    return report;
  };
  const std::vector<Step> steps = {
      {at(10, 5), {}},  // the first report only sets the reference cell
      {at(10, 5), {}},
      {at(13, 4), {MotionCode(3, -1)}},
      {with(at(13, 4), &MouseReport::LeftPressed), {KeyCode::LeftButton}},
      {with(at(12, 4), &MouseReport::RightPressed), {MotionCode(-1, 0), KeyCode::RightButton}},
      {with(at(12, 6), &MouseReport::WheelUp), {MotionCode(0, 2), KeyCode::WheelUp}},
      {with(at(12, 6), &MouseReport::WheelDown), {KeyCode::WheelDown}},
      // a jump larger than one code holds is split so that it adds up exactly
      {at(12 + 150, 6 + 64), {MotionCode(63, 63), MotionCode(63, 1), MotionCode(24, 0)}},
      {at(0, 0), {MotionCode(-63, -63), MotionCode(-63, -7), MotionCode(-36, 0)}},
  };
  PointerTranslator pointer;
  for (size_t i = 0; i < steps.size(); ++i) {
    KeyQueue codes;
    pointer.Translate(steps[i].Report, codes);
    EXPECT_EQ(codes, steps[i].Codes) << "step " << i;
  }
  KeyQueue first;
  PointerTranslator fresh;
  fresh.Translate(with(at(40, 12), &MouseReport::LeftPressed), first);
  EXPECT_EQ(first, KeyQueue{KeyCode::LeftButton}) << "a press as the first report: no motion";
}

TEST(TerminalStart, FailsWithAMessageAndLeavesSignalsAloneWithoutATerminal) {
  const int saved_input = dup(STDIN_FILENO);
  ASSERT_GE(saved_input, 0);
  const int null_input = open("/dev/null", O_RDONLY);
  ASSERT_GE(null_input, 0);
  dup2(null_input, STDIN_FILENO);
  close(null_input);
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);

  std::string error;
  const std::unique_ptr<TerminalBackend> backend = TerminalBackend::Start(error);

  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  dup2(saved_input, STDIN_FILENO);
  close(saved_input);
  EXPECT_EQ(backend, nullptr);
  EXPECT_NE(error.find("terminal"), std::string::npos) << error;
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace zarpo
