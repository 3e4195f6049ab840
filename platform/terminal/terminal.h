#pragma once
// The terminal back end: shows the emulated screen in the user's terminal through ncursesw and reads
// the keyboard and mouse from it. Only this back end writes to the terminal, and only its own sequences
// and the glyphs of the screen's cells.
//
// The free functions below are the pure parts of it (how an attribute looks, which PC key a terminal
// key is, the screen as text for the end of the run); they need no terminal.

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/terminal/palette_choice.h"
#include "platform/terminal/viewport.h"

struct screen;  // ncurses' SCREEN

namespace zarpo {

// --- How a cell's attribute is shown ------------------------------------------------------------

// How the terminal shows the PC's 16 colours.
enum class ColourMode {
  Monochrome,  // no colours: attributes look as on the monochrome adapter
  Ansi8,       // the 8 ANSI colours; bright foregrounds as bold
  Ansi16,      // the 16 ANSI colours (the terminal's own palette)
  Xterm256,    // the entries of the xterm-256 palette nearest to the VGA colours
  TrueColour,  // the VGA colours' exact RGB values
};

// The colour mode for a terminal whose description gives it terminal_colours colours, with the
// environment's COLORTERM and NO_COLOR (either may be null) and the user's choice. NO_COLOR (set and
// not empty) or fewer than 8 colours: monochrome. The VGA palette where the terminal can show it: the
// exact values when COLORTERM is "truecolor" or "24bit", else the nearest of 256 colours when the
// terminal has them or the user chose the VGA palette; else (and when the user chose the ANSI palette)
// the ANSI colours.
ColourMode ChooseColourMode(int terminal_colours, const char* colorterm, const char* no_color,
                            PaletteChoice choice);

// How the cells' attributes look: the colour mode, whether the blink bit is a bright background
// (iCE colours) or blinks, and the terminal colours of a file's own palette (where the mode can show
// it: truecolor exactly, 256 colours as the nearest entries).
struct TerminalLook {
  ColourMode Mode = ColourMode::Ansi16;
  bool Ice = false;
  std::optional<std::array<int, 16>> PaletteColours = std::nullopt;
  bool operator==(const TerminalLook&) const = default;
};

// A terminal colour: an index into the terminal's palette (0-255), or kRgbColour plus 0xRRGGBB.
constexpr int kRgbColour = 1 << 24;

// The terminal colour (ANSI index) that shows PC colour 0-15 on a terminal with this many colours:
// [0,4,2,6,1,5,3,7][c mod 8], plus 8 for the bright colours when the terminal has 16 or more.
int TerminalColourIndex(int pc_colour, int terminal_colours);

// The xterm-256 entry (16-255: the colour cube and the grey ramp, never the terminal's own 16) nearest
// to the VGA colour of PC colour 0-15: brown as 130, dark grey as 240.
int NearestXterm256(int pc_colour);

// The terminal colour that shows PC colour 0-15 in a colour mode (not Monochrome).
int TerminalColour(int pc_colour, ColourMode mode);

struct TerminalStyle {
  int Foreground = -1;  // terminal colour; -1 on a monochrome display
  int Background = -1;
  bool Bold = false;
  bool Underline = false;
  bool Reverse = false;
  bool Blink = false;
  bool operator==(const TerminalStyle&) const = default;
};

// The look of a PC attribute. A monochrome display shows attributes as the monochrome adapter does:
// bright as bold, foreground 1 underlined, light background reversed. With only 8 colours, bright
// foregrounds are shown as bold and bright backgrounds as their dark colour.
TerminalStyle StyleOfAttribute(uint8_t attribute, const TerminalLook& look);
// The look of a cell in its own 24-bit colours: exact in truecolor, the nearest of 256 colours, else
// the nearest PC colours as an attribute would show them.
TerminalStyle StyleOfTrueColour(const TrueColour& colours, const TerminalLook& look);

// A 24-bit colour (0xRRGGBB) as a terminal colour in the mode.
int TerminalColourOfRgb(uint32_t rgb, ColourMode mode);
// The xterm-256 entry (16-255, the terminal's own 16 left out) nearest to a 24-bit colour.
int NearestXterm256OfRgb(uint32_t rgb);
// The terminal colours of a file's palette, where the mode shows palettes (truecolor, 256 colours).
std::optional<std::array<int, 16>> PaletteColoursFor(const std::optional<Palette16>& palette, ColourMode mode);

// The SGR parameters (without ESC [ and m) that set one terminal colour as the foreground or the
// background: 30-37/90-97 (40-47/100-107) for the 16 ANSI colours, else the xterm forms 38;5;N and
// 38;2;R;G;B (48;...).
std::string ColourParameters(int colour, bool foreground);

// The screen as lines of text for the normal terminal output: UTF-8 glyphs, SGR sequences for the
// styles (no colour sequences on a monochrome display), each row ended by a reset when it set a
// style and by a newline. Only the first columns of each row are written (0: all of them); trailing
// blanks on a black background are left out, and so are the rows below the last one that shows
// anything or holds the cursor.
std::string ScreenAsText(const ScreenBuffer& screen, const TerminalLook& look, int columns = 0);

// --- Which PC key a terminal key is -------------------------------------------------------------

// Key codes that the terminal description assigns at run time (they have no fixed curses name);
// -1 when the terminal has no such key.
struct CursesKeyCodes {
  int CtrlHome = -1;
  int CtrlEnd = -1;
};

// A curses function key code (KEY_UP, KEY_F(1), ...) as the PC key code; nothing for keys the PC
// keyboard has no code for.
std::optional<uint16_t> TranslateCursesKey(int key, const CursesKeyCodes& extra);

// A typed character (Unicode) as the PC key code: ASCII as itself (127 as Backspace), other characters
// as their code page 437 byte; nothing when the PC character set lacks it.
std::optional<uint16_t> TranslateTypedCharacter(char32_t character);

// The key that Escape followed at once by this character is: Alt+letter for a letter, else nothing.
std::optional<uint16_t> AltLetterKey(char32_t character);

// --- The pointer --------------------------------------------------------------------------------

// One mouse report of the terminal: the pointer's cell (counted from 0, as the terminal counts) and
// what happened there besides.
struct MouseReport {
  int Column = 0;
  int Row = 0;
  bool LeftPressed = false;
  bool RightPressed = false;
  bool WheelUp = false;    // one step away from the user
  bool WheelDown = false;  // one step towards the user
  bool WheelLeft = false;  // the sideways wheel, or the wheel turned away with Alt or Shift held
  bool WheelRight = false;
};

// A report in xterm's encodings, from what follows Escape and "[": the SGR form "<B;X;YM" (or "m" for a
// release) with cells counted from 1, and the older form "M" and three bytes (32 + B, 33 + X, 33 + Y).
// The wheel with Alt (buttons 72, 73) or Shift (68, 69) held, and the sideways wheel (66, 67), turn
// sideways. A release, motion or the middle button gives the cell only; bytes that are no report
// give nothing.
std::optional<MouseReport> SgrMouseReport(std::string_view parameters, char32_t final_character);
std::optional<MouseReport> X10MouseReport(char32_t button, char32_t column, char32_t row);

// Turns mouse reports into key queue codes. Every change of the pointer's cell becomes motion by the
// difference from the cell reported before (in several codes when the difference is larger than one
// code holds, so that the motion adds up exactly); the first report only sets that cell. The button
// or wheel step of a report follows its motion.
class PointerTranslator {
 public:
  void Translate(const MouseReport& report, KeyQueue& keys);

 private:
  bool has_cell_ = false;
  int column_ = 0;
  int row_ = 0;
};

// --- The back end -------------------------------------------------------------------------------

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on standard input and output. Returns nullptr and sets error when they are
  // not a terminal, the terminal is smaller than kLeastTerminalColumns x kLeastTerminalLines, or
  // curses cannot use it.
  static std::unique_ptr<TerminalBackend> Start(PaletteChoice palette, std::string& error);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Puts the terminal back as it was, then writes the last presented screen to standard output as
  // coloured text, so that the picture stays above the shell prompt. Safe to call more than once.
  void Shutdown();
  // Runs when a break ends the run, before the terminal is put back (closing the speaker, say).
  void SetBeforeBreakExit(std::function<void()> hook) { before_break_exit_ = std::move(hook); }

  int64_t NowUs() override;
  void SleepUntilUs(int64_t deadline_us) override;
  void PollInput(KeyQueue& keys, bool wait, int64_t wait_until_us) override;
  void Present(const ScreenView& view) override;
  void Bell() override;
  int MaxRows() override;
  bool HasColour() override;
  void SetFileLook(const FileLook& look) override;
  bool LookAround(int rows, int columns) override;
  bool StopLookingAround() override;

 private:
  std::function<void()> before_break_exit_;
  TerminalBackend() = default;
  bool Open(PaletteChoice palette, std::string& error);
  bool OpenControllingTerminal(std::string& error);
  void ChooseColours(PaletteChoice palette);
  void DefineExtraKeys();

  // Break signals (Ctrl-C, SIGINT, SIGTERM, SIGHUP): noted by the handlers, acted on here.
  void InstallBreakHandlers();
  void RestoreBreakHandlers();
  void CheckBreak();
  bool TakeResumedSignal();  // true once after each resume from a suspend
  [[noreturn]] void EndRun(int signal_number);  // puts the terminal back, raises the signal again

  // Input (terminal_input.cpp).
  void ReadAvailableInput(KeyQueue& keys);  // never waits longer than the escape delay
  void TakeCharacter(uint32_t character, KeyQueue& keys);
  void TakeFunctionKey(int key, KeyQueue& keys);
  void TakeControlSequence(KeyQueue& keys);  // after Escape and "[" that curses did not take as a key
  void SkipControlSequence(wint_t next, KeyQueue& keys);
  void TakeSgrMouseReport(KeyQueue& keys);
  void TakeX10MouseReport(KeyQueue& keys);
  void TakeMouseEvents(KeyQueue& keys);
  void StartPointerTracking();  // after curses has set its own mouse mode (at the start, after a resume)
  void StopPointerTracking();
  bool WaitForTerminalInput(int64_t wait_until_us);  // false when the time has come

  // Output (terminal_present.cpp).
  struct OutputCapabilities {
    const char* MoveTo = "";
    const char* MoveRight = "";        // by a count of columns
    const char* CarriageReturn = "";
    const char* MoveDown = "";         // one row
    const char* MoveDownBy = "";       // by a count of rows
    const char* Clear = "";
    const char* Reset = "";
    const char* Foreground = "";
    const char* Background = "";
    const char* Bold = "";
    const char* Blink = "";
    const char* Underline = "";
    const char* Reverse = "";
    const char* CursorShown = "";
    const char* CursorHidden = "";
    const char* ClearToLineEnd = "";
    const char* ScrollRegion = "";      // the rows that scrolling moves
    const char* ScrollForward = "";     // at the region's bottom row: its rows up by one
    const char* ScrollReverse = "";     // at its top row: its rows down by one
    const char* ScrollForwardBy = "";   // its rows up by a count
    const char* ScrollReverseBy = "";   // its rows down by a count
    bool SafeLastCell = true;
    bool AutoMargins = false;  // a glyph after one in the last column goes to the next row's start
    bool ErasesInColour = false;
  };
  void LoadOutputCapabilities();
  // The terminal shows frames: what the viewport shows of the screen, cell for cell as on the
  // terminal (frame_columns_ columns, one row a line from the top).
  void FollowFocus();
  void ComposeFrame(const ScreenBuffer& view);
  void ShowFrame(bool everything);
  void DrawCells(const ScreenBuffer& frame, bool everything);
  void MoveCursor(int row, int column, int from_row, int from_column);
  void DrawChangesOrAll(const ScreenBuffer& frame, bool band_moved);
  bool DrawScrolled(const ScreenBuffer& frame);
  int RegionShift(const ScreenBuffer& frame, int bottom) const;
  void ScrollRows(int bottom, int shift);
  void ChangeStyle(const TerminalStyle& style);
  TerminalStyle ErasedLook(uint8_t attribute) const;
  std::optional<TerminalStyle> ClearInCommonBlank(const ScreenBuffer& frame);
  bool ErasesRestOfRow(const ScreenBuffer& frame, int column, int row) const;
  void PlaceCursor(const CursorState& cursor);
  void ShowCue();  // the terminal's title says which rows and columns are shown, while some are hidden
  void SetTitle(const std::string& title);
  void PutTitleBack();
  bool TooSmall() const;
  void WaitWhileTooSmall();  // keys read meanwhile wait for the next poll
  void RedrawAll();  // from the copy of the last presented view, e.g. after a resize or a resume
  void TakeResume();
  uint8_t LookAsBefore(uint8_t attribute, char32_t glyph, int previous_attribute) const;
  void EmitColours(int foreground, int background);
  void Emit(const char* sequence);
  // The attribute bits that make a cell's background: 0x70, and the blink bit too with iCE colours.
  int BackgroundBits() const { return look_.Ice ? 0xF0 : 0x70; }
  void Flush();

  ::screen* session_ = nullptr;
  FILE* keys_file_ = nullptr;         // the controlling terminal, when standard input is not it
  int keys_descriptor_ = STDIN_FILENO;  // where the keys are read
  bool active_ = false;
  TerminalLook look_{ColourMode::Monochrome, false};
  bool look_changed_ = false;  // every cell must be drawn anew at the next presenting
  OutputCapabilities output_;
  std::string pending_;      // output not yet written
  TerminalStyle style_;      // the style the terminal has now
  bool style_known_ = false;
  CursesKeyCodes extra_keys_;
  PointerTranslator pointer_;
  Viewport viewport_;
  ScreenBuffer last_view_;  // the last presented view of the screen
  size_t last_rows_back_ = 0;
  CursorState focus_{};      // where the screen's focus was then (not Visible: none)
  bool cleared_ = false;     // the screen was all blanks of one look
  ScreenBuffer frame_;       // what the terminal is to show
  int frame_columns_ = kScreenColumns;
  bool columns_stay_left_ = false;  // the file's look keeps the columns at the left as they follow the focus
  ScreenBuffer shown_;       // the frame as the terminal shows it
  int shown_columns_ = kScreenColumns;
  int shown_top_ = 1;        // the band and columns that shown_ holds
  int shown_left_ = 1;
  // The screen itself when the last presented view was scrolled back: what is left at the end.
  std::optional<ScreenBuffer> live_behind_view_;
  std::array<bool, kMaxScreenRows> row_unknown_{};  // rows of shown_ that the terminal does not show
  std::string cue_;          // the title shown as the cue; empty: the terminal's own title
  bool title_saved_ = false;
  bool presented_ = false;
  int cursor_visibility_ = -1;  // as last set; -1: not set yet
  KeyQueue early_keys_;         // keys read while sleeping, delivered by the next PollInput
  std::array<struct sigaction, 3> previous_actions_{};
  bool handlers_installed_ = false;
  struct sigaction previous_resume_action_ {};
};

}  // namespace zarpo
