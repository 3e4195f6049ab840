/*
 * Checks both directions of the translation between a PC text screen and a terminal: attributes
 * become colours, styles and escape sequences, and curses keys, typed characters and mouse reports
 * become PC key codes. The colour tests follow the path of a cell, from the colour index through
 * the choice of mode and the style to the finished line of text. Most tests run a table of cases
 * through one function and need no terminal. Pointer translation is different: it remembers the
 * last cell, so its steps depend on their order. The final test replaces the process's standard
 * input for a while and has to put it back.
 */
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

// PC colours keep blue in bit 0 and red in bit 2, and ANSI has them the other way round, so 1
// becomes 4, 3 becomes 6, and green stays 2. Bright colours add 8: PC 9 is 8 + 4 = 12 with sixteen
// colours, but falls back to plain 4 with eight.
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

TEST(TerminalColours, VgaColoursAsTheNearestOf256AndAsExactValues) {
  // None of these lies below 16, because terminals let users redefine the first sixteen entries.
  // Brown, AA5500, is nearest to cube levels 3, 1 and 0, which gives 16 + 3 * 36 + 1 * 6 = 130.
  // Dark grey, 555555, is nearer to the grey ramp's 88 than to the cube's 95, hence 240.
  const int expected_256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(NearestXterm256(colour), expected_256[colour]) << "PC colour " << colour;
    EXPECT_EQ(TerminalColour(colour, ColourMode::Xterm256), expected_256[colour]);
  }
  EXPECT_EQ(TerminalColour(6, ColourMode::TrueColour), kRgbColour | 0xAA5500);
  EXPECT_EQ(TerminalColour(8, ColourMode::TrueColour), kRgbColour | 0x555555);
  // Black in true colour is the bare flag, which is what keeps it apart from palette index 0.
  EXPECT_EQ(TerminalColour(0, ColourMode::TrueColour), kRgbColour);
  EXPECT_EQ(TerminalColour(6, ColourMode::Ansi16), 3);
  EXPECT_EQ(TerminalColour(14, ColourMode::Ansi8), 3);
  // The second argument selects foreground or background. Direct colours are written out as
  // decimal bytes, indexes from 16 up use the "5;n" form, and those below 16 use the short codes:
  // bright 12 is 90 + 4 = 94 as a foreground, and 4 is 40 + 4 = 44 as a background.
  EXPECT_EQ(ColourParameters(kRgbColour | 0xAA5500, true), "38;2;170;85;0");
  EXPECT_EQ(ColourParameters(240, false), "48;5;240");
  EXPECT_EQ(ColourParameters(12, true), "94");
  EXPECT_EQ(ColourParameters(4, false), "44");
}

TEST(TerminalColours, ModeFromTheTerminalsColoursTheEnvironmentAndTheUsersChoice) {
  struct Case {
    int TerminalColours;
    const char* Colorterm;
    const char* NoColor;
    PaletteChoice Choice;
    ColourMode Expected;
  };
  constexpr auto kAuto = PaletteChoice::Automatic;
  constexpr auto kVga = PaletteChoice::Vga;
  constexpr auto kAnsi = PaletteChoice::Ansi;
  // The cases fix an order of precedence. A terminal without colours, or a NO_COLOR that isn't
  // empty, gives monochrome whatever else is set. Next comes the ANSI choice, which ignores
  // COLORTERM, and then COLORTERM itself if it names true colour. The VGA choice raises a
  // sixteen-colour terminal to the 256-colour mode, while 88 colours count as sixteen under the
  // automatic choice.
  const Case cases[] = {
      {8, nullptr, nullptr, kAuto, ColourMode::Ansi8},
      {16, nullptr, nullptr, kAuto, ColourMode::Ansi16},
      {256, nullptr, nullptr, kAuto, ColourMode::Xterm256},
      {88, nullptr, nullptr, kAuto, ColourMode::Ansi16},
      {256, "truecolor", nullptr, kAuto, ColourMode::TrueColour},
      {8, "24bit", nullptr, kAuto, ColourMode::TrueColour},
      {256, "yes", nullptr, kAuto, ColourMode::Xterm256},
      {256, "", "", kAuto, ColourMode::Xterm256},  // an empty NO_COLOR does not count
      {256, "truecolor", nullptr, kAnsi, ColourMode::Ansi16},
      {8, "truecolor", nullptr, kAnsi, ColourMode::Ansi8},
      {16, nullptr, nullptr, kVga, ColourMode::Xterm256},
      {16, "truecolor", nullptr, kVga, ColourMode::TrueColour},
      {256, "truecolor", "1", kVga, ColourMode::Monochrome},
      {0, nullptr, nullptr, kVga, ColourMode::Monochrome},
      {-1, "truecolor", nullptr, kAuto, ColourMode::Monochrome},
  };
  for (const Case& c : cases) {
    // The variables may be null, and streaming a null character pointer is undefined, so the
    // message puts "unset" in its place.
    EXPECT_EQ(ChooseColourMode(c.TerminalColours, c.Colorterm, c.NoColor, c.Choice), c.Expected)
        << c.TerminalColours << " colours, COLORTERM " << (c.Colorterm ? c.Colorterm : "unset") << ", NO_COLOR "
        << (c.NoColor ? c.NoColor : "unset") << ", choice " << static_cast<int>(c.Choice);
  }
}

TEST(TerminalColours, AttributeStylesInColourMonochromeAndIceColours) {
  // Names the order of the style's fields once, so that the table below stays readable.
  const auto style = [](int fg, int bg, bool bold, bool underline, bool reverse, bool blink) {
    return TerminalStyle{fg, bg, bold, underline, reverse, blink};
  };
  const TerminalLook ansi16{ColourMode::Ansi16, false};
  const TerminalLook ansi8{ColourMode::Ansi8, false};
  const TerminalLook mono{ColourMode::Monochrome, false};
  const TerminalLook vga256{ColourMode::Xterm256, false};
  const TerminalLook rgb{ColourMode::TrueColour, false};
  struct Case {
    uint8_t Attribute;
    TerminalLook Look;
    TerminalStyle Expected;
  };
  // The low four bits are the foreground, the next three the background, and the top bit means
  // blink or, with iCE colours, a bright background. So 0xC7 is a blinking 7 on red (4 becomes
  // ANSI 1), and with iCE a steady 7 on bright red (12 becomes 9). With eight colours bold can
  // brighten only the foreground, so 0xCE keeps a plain red background. In monochrome -1 leaves
  // the terminal's own colours, and foreground 1 becomes an underline.
  const Case cases[] = {
      {0x1E, ansi16, style(11, 4, false, false, false, false)},  // yellow on blue
      {0x1E, ansi8, style(3, 4, true, false, false, false)},     // bright as bold
      {0xC7, ansi16, style(7, 1, false, false, false, true)},    // blink bit, red background
      {0x06, vga256, style(130, 16, false, false, false, false)},
      {0x86, rgb, style(kRgbColour | 0xAA5500, kRgbColour, false, false, false, true)},
      {0xC7, {ColourMode::Ansi16, true}, style(7, 9, false, false, false, false)},  // iCE: bright red
      {0xC7, {ColourMode::Xterm256, true}, style(248, 203, false, false, false, false)},
      {0xCE, {ColourMode::Ansi8, true}, style(3, 1, true, false, false, false)},  // no bright backgrounds
      {0x07, mono, style(-1, -1, false, false, false, false)},
      {0x0F, mono, style(-1, -1, true, false, false, false)},
      {0x01, mono, style(-1, -1, false, true, false, false)},
      {0x09, mono, style(-1, -1, true, true, false, false)},
      {0x70, mono, style(-1, -1, false, false, true, false)},
      {0x30, mono, style(-1, -1, false, false, false, false)},  // only the light background reverses
      {0x87, mono, style(-1, -1, false, false, false, true)},
      {0xF0, {ColourMode::Monochrome, true}, style(-1, -1, false, false, true, false)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleOfAttribute(c.Attribute, c.Look), c.Expected)
        << "attribute " << int{c.Attribute} << " in mode " << static_cast<int>(c.Look.Mode)
        << (c.Look.Ice ? " with iCE colours" : "");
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
    // After the loop start is one past the last newline, so it equals the size only if nothing
    // follows: "a\nb" leaves 2 against a size of 3. This has to be an EXPECT, since a fatal
    // assertion can't be used in a function that returns a value.
    EXPECT_EQ(start, text.size()) << "text does not end with a newline";
    return lines;
  }

  // The framework builds a new fixture for each test, so every test begins with an untouched
  // screen.
  ScreenBuffer screen_;
};

TEST_F(ScreenText, EveryRowIsOneLineWithGlyphsColoursAndResetTrailingBlackBlanksLeftOut) {
  screen_.Put(1, 1, 'A', 0x1E);
  screen_.Put(2, 1, 1, 0x1E);     // a control byte shows as its glyph
  screen_.Put(3, 1, 0, 0x07);     // byte 0 is a blank
  screen_.Put(4, 1, 176, 0x07);
  screen_.Put(1, 2, ' ', 0x10);   // a blank on blue stays
  screen_.Put(1, 3, 255, 0x07);   // nothing but blanks on black: an empty line
  screen_.Put(1, 4, 'z', 0x07);
  const std::vector<std::string> lines = Lines(ScreenAsText(screen_, {ColourMode::Ansi16, false}));
  ASSERT_EQ(lines.size(), 4u);
  // Neighbouring cells with the same attribute share one sequence: the first two cells use 93;44,
  // the next two 37;40. Each sequence starts with 0, so nothing carries over from the style before
  // it. The blank in column 3 is kept because a visible cell follows it.
  EXPECT_EQ(lines[0], "\x1b[0;93;44mA\u263A\x1b[0;37;40m \u2591\x1b[0m");
  EXPECT_EQ(lines[1], "\x1b[0;30;44m \x1b[0m");
  // Row 3 still gets its empty line because row 4 shows something; dropping it would move the "z"
  // up.
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "\x1b[0;37;40mz\x1b[0m");
}

// The number of lines is the larger of the cursor row and the last row that shows anything, so
// cursor 23 with text down to 17 gives 23, and cursor 1 with the same text gives 17.
TEST_F(ScreenText, RowsEndAtTheLastThatShowsAnythingOrHoldsTheCursor) {
  struct Case {
    int CursorRow;
    int LastShownRow;  // 0: none
    uint8_t LastShownAttribute;
    size_t Lines;
  };
  const Case cases[] = {
      {23, 17, 0x0C, 23},  // the usage screen: the cursor below the text
      {1, 17, 0x0C, 17},
      {1, 0, 0, 1},        // an empty screen still leaves its cursor row
      {25, 3, 0x07, 25},
      {2, 20, 0x10, 20},   // blanks on blue show
  };
  for (const Case& c : cases) {
    ScreenBuffer screen;
    // For attribute 0x10 a blank is written, so that only its blue background can make the row
    // count as shown.
    if (c.LastShownRow > 0) screen.Put(10, c.LastShownRow, c.LastShownAttribute == 0x10 ? ' ' : 'x', c.LastShownAttribute);
    screen.Cursor().Row = c.CursorRow;
    EXPECT_EQ(Lines(ScreenAsText(screen, {ColourMode::Ansi16, false})).size(), c.Lines)
        << "cursor on row " << c.CursorRow << ", last shown row " << c.LastShownRow;
  }
}

TEST_F(ScreenText, EightColourTerminalsGetBoldAndFiftyRowsGiveFiftyLines) {
  // The row count is raised before the write, so that row 50 belongs to the screen when the cell
  // is put there.
  screen_.SetRows(50);
  screen_.Put(1, 50, 'x', 0x8C);
  const std::vector<std::string> lines = Lines(ScreenAsText(screen_, {ColourMode::Ansi8, false}));
  ASSERT_EQ(lines.size(), 50u);
  // Attribute 0x8C is blink plus bright red on black. With eight colours the brightness turns into
  // bold, so 1 and 5 come before the plain red 31.
  EXPECT_EQ(lines[49], "\x1b[0;1;5;31;40mx\x1b[0m");
}

TEST_F(ScreenText, VgaColoursInTheXtermFormsAndIceBackgroundsWithoutBlink) {
  // The top bit of 0x86 decides the difference between the results below: without iCE it is the
  // blink parameter 5 over black, and with iCE it makes background 8, written as 240 in the
  // 256-colour form and as 100 in the sixteen-colour one.
  screen_.Put(1, 1, 'b', 0x86);
  screen_.Put(2, 1, ' ', 0x00);  // black blanks are plain in every mode
  EXPECT_EQ(Lines(ScreenAsText(screen_, {ColourMode::Xterm256, false}))[0], "\x1b[0;5;38;5;130;48;5;16mb\x1b[0m");
  EXPECT_EQ(Lines(ScreenAsText(screen_, {ColourMode::Xterm256, true}))[0], "\x1b[0;38;5;130;48;5;240mb\x1b[0m");
  EXPECT_EQ(Lines(ScreenAsText(screen_, {ColourMode::TrueColour, false}))[0],
            "\x1b[0;5;38;2;170;85;0;48;2;0;0;0mb\x1b[0m");
  EXPECT_EQ(Lines(ScreenAsText(screen_, {ColourMode::Ansi16, true}))[0], "\x1b[0;33;100mb\x1b[0m");
}

TEST_F(ScreenText, MonochromeHasNoColourSequencesAndPlainRowsNoSequencesAtAll) {
  screen_.Put(1, 1, 'p', 0x07);
  screen_.Put(1, 2, 'u', 0x01);
  screen_.Put(2, 2, 'r', 0x70);
  screen_.Put(3, 2, 'n', 0x07);
  screen_.Put(4, 2, ' ', 0x70);  // a reversed blank shows
  const std::vector<std::string> lines = Lines(ScreenAsText(screen_, {ColourMode::Monochrome, false}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "p");
  // Attribute 0x07 is the terminal's plain look, so going back to it takes only a reset. The row
  // above is plain throughout and gets no sequence at all. The last blank isn't trimmed, because
  // reversed it is visible.
  EXPECT_EQ(lines[1], "\x1b[0;4mu\x1b[0;7mr\x1b[0mn\x1b[0;7m \x1b[0m");
}

TEST(TerminalKeys, CursesFunctionKeysBecomePcKeys) {
  // Curses has no constants for Ctrl+Home and Ctrl+End, so their codes are passed in. These two
  // lie above KEY_MAX and can't collide with a key in the table.
  const CursesKeyCodes extra{700, 701};
  struct Case {
    int CursesKey;
    std::optional<uint16_t> Expected;
  };
  // Function keys don't follow a single formula: F1 to F10 run from 59 to 68, but F11 and F12 are
  // 133 and 134. The corner keys of the keypad act as Home and Page Down, while its centre key,
  // F13 and a resize event give nothing.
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
  // The result -1 is what curses returns when no key came, and it mustn't be taken for a key whose
  // code this terminal lacks.
  EXPECT_EQ(TranslateCursesKey(-1, CursesKeyCodes{}), std::nullopt);  // no Ctrl+Home on this terminal
}

TEST(TerminalKeys, TypedCharactersBecomeTheirPcCodeOrAreDropped) {
  struct Case {
    char32_t Character;
    std::optional<uint16_t> Expected;
  };
  // Characters beyond ASCII get their code page 437 byte, so U+00E9 becomes 130 and the no-break
  // space 255. The euro sign and the emoji have no place there and are dropped, not replaced by a
  // lookalike.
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

// Alt codes follow the key's place on the keyboard and not the alphabet: A is 30, D is 32 and Z is
// 44. Case makes no difference. An Escape followed by "[" must give no key, because that pair
// begins the terminal's own control sequences.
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
  // The report is taken by value, so setting the flag through the member pointer changes only this
  // copy.
  const auto with = [](MouseReport report, bool MouseReport::*what) {
    report.*what = true;
    return report;
  };
  // Each step starts from the cell the previous one left. The jump from (12, 6) to (162, 70) is
  // 150 by 64 and is sent as 63 + 63 + 24 across and 63 + 1 + 0 down. The way back to (0, 0) is
  // -162 by -70 and splits the same way with negative parts.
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
    // A new queue for each step keeps the codes of earlier steps out of the comparison, while the
    // translator itself lives on through the loop.
    KeyQueue codes;
    pointer.Translate(steps[i].Report, codes);
    EXPECT_EQ(codes, steps[i].Codes) << "step " << i;
  }
  // This needs a second translator, since the first already has a reference cell and would report
  // motion before the button.
  KeyQueue first;
  PointerTranslator fresh;
  fresh.Translate(with(at(40, 12), &MouseReport::LeftPressed), first);
  EXPECT_EQ(first, KeyQueue{KeyCode::LeftButton}) << "a press as the first report: no motion";
}

TEST(TerminalPointer, XtermReportsInBothEncodingsBecomeCellsButtonsAndWheel) {
  // None is a valid report that carries only a cell, whereas NoReport means the sequence must be
  // rejected altogether.
  enum What { None, Left, Right, Up, Down, WheelLeft, WheelRight, NoReport };
  struct Case {
    std::string Parameters;  // SGR: what stands between "<" and the final character
    char32_t Final;
    int Column, Row;
    What Expect;
  };
  // The button number is a sum of bits: 4 for Shift, 8 for Alt, 16 for Ctrl, 32 for motion and 64
  // for the wheel. So 72 is 64 + 8, the wheel with Alt, which scrolls sideways, while 80 is 64 +
  // 16 and stays vertical. Cells lose 1, making column 80 into 79. The oversized column is held at
  // 100,000 before that, which gives 99,999.
  const std::vector<Case> cases = {
      {"0;1;1", U'M', 0, 0, Left},         // cells counted from 1
      {"2;80;25", U'M', 79, 24, Right},
      {"0;5;3", U'm', 4, 2, None},         // a release: the cell only
      {"35;12;7", U'M', 11, 6, None},      // motion without a button
      {"32;12;7", U'M', 11, 6, None},      // motion with the left button held is no new press
      {"64;3;4", U'M', 2, 3, Up},
      {"65;3;4", U'M', 2, 3, Down},
      {"66;3;4", U'M', 2, 3, WheelLeft},   // the sideways wheel
      {"67;3;4", U'M', 2, 3, WheelRight},
      {"72;3;4", U'M', 2, 3, WheelLeft},   // the wheel with Alt held
      {"73;3;4", U'M', 2, 3, WheelRight},
      {"68;3;4", U'M', 2, 3, WheelLeft},   // and with Shift held
      {"69;3;4", U'M', 2, 3, WheelRight},
      {"80;3;4", U'M', 2, 3, Up},          // with Ctrl held it is the wheel
      {"1;3;4", U'M', 2, 3, None},         // the middle button
      {"16;9;9", U'M', 8, 8, Left},        // with Ctrl held
      {"0;1", U'M', 0, 0, NoReport},
      {"0;1;1;1", U'M', 0, 0, NoReport},
      {"0;;1", U'M', 0, 0, NoReport},
      {"0;1;1", U'~', 0, 0, NoReport},
      {"0;0;1", U'M', 0, 0, NoReport},     // no cell 0
      {"0;999999999999;1", U'M', 99'999, 0, Left},  // huge numbers are held, not overflowed
  };
  for (const Case& c : cases) {
    const auto report = SgrMouseReport(c.Parameters, c.Final);
    // Rejected cases end here, because the checks below read through the optional.
    if (c.Expect == NoReport) {
      EXPECT_EQ(report, std::nullopt) << c.Parameters;
      continue;
    }
    ASSERT_TRUE(report.has_value()) << c.Parameters;
    EXPECT_EQ(report->Column, c.Column) << c.Parameters;
    EXPECT_EQ(report->Row, c.Row) << c.Parameters;
    // Comparing each flag with the expected kind also catches a flag set in addition to the right
    // one.
    EXPECT_EQ(report->LeftPressed, c.Expect == Left) << c.Parameters;
    EXPECT_EQ(report->RightPressed, c.Expect == Right) << c.Parameters;
    EXPECT_EQ(report->WheelUp, c.Expect == Up) << c.Parameters;
    EXPECT_EQ(report->WheelDown, c.Expect == Down) << c.Parameters;
    EXPECT_EQ(report->WheelLeft, c.Expect == WheelLeft) << c.Parameters;
    EXPECT_EQ(report->WheelRight, c.Expect == WheelRight) << c.Parameters;
  }

  // In this encoding every value has 32 added, and cells count from 1, so 33 + 7 is column 7.
  // Button value 3 is a release that doesn't say which button, and 65 is the wheel turned down.
  const auto left = X10MouseReport(32, 33 + 7, 33 + 2);
  ASSERT_TRUE(left.has_value());
  EXPECT_TRUE(left->LeftPressed);
  EXPECT_EQ(left->Column, 7);
  EXPECT_EQ(left->Row, 2);
  const auto released = X10MouseReport(32 + 3, 40, 40);
  ASSERT_TRUE(released.has_value());
  EXPECT_FALSE(released->LeftPressed || released->RightPressed);
  const auto wheel = X10MouseReport(32 + 65, 40, 40);
  ASSERT_TRUE(wheel.has_value());
  EXPECT_TRUE(wheel->WheelDown);
  // A button value below 32 would be negative once the offset is removed, and a column value of 32
  // would be cell 0, so neither makes a report.
  EXPECT_EQ(X10MouseReport(31, 40, 40), std::nullopt);
  EXPECT_EQ(X10MouseReport(32, 32, 40), std::nullopt);
}

TEST(TerminalStart, FailsWithAMessageAndLeavesSignalsAloneWithoutATerminal) {
  // Standard input is kept under a second descriptor so that the tests that follow get it back.
  const int saved_input = dup(STDIN_FILENO);
  ASSERT_GE(saved_input, 0);
  const int null_input = open("/dev/null", O_RDONLY);
  ASSERT_GE(null_input, 0);
  // From here until the input is restored there is no fatal assertion, since one would leave the
  // test early with the null device still in place. The extra descriptor can be closed because
  // standard input now refers to the device itself.
  dup2(null_input, STDIN_FILENO);
  close(null_input);
  struct sigaction before {};
  // With a null new action the call only reads the current handler and changes nothing.
  sigaction(SIGINT, nullptr, &before);

  std::string error;
  const std::unique_ptr<TerminalBackend> backend = TerminalBackend::Start(PaletteChoice::Automatic, error);

  struct sigaction after {};
  // The handler is read while the result of Start is still in scope, so a handler put back only on
  // destruction couldn't hide a change.
  sigaction(SIGINT, nullptr, &after);
  dup2(saved_input, STDIN_FILENO);
  close(saved_input);
  EXPECT_EQ(backend, nullptr);
  EXPECT_NE(error.find("terminal"), std::string::npos) << error;
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace zarpo
