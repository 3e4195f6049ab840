#pragma once
// What the terminal back end writes: screens presented one after the other by the real back end in a
// child process on a fresh 80x25 pseudo-terminal (TERM=xterm-256color), the bytes of each present
// told apart by marks written between them. The bytes do not depend on timing.

#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/palette_choice.h"

namespace zarpo::bench {

struct TerminalBytes {
  bool Complete = false;               // the child presented every screen and ended well
  size_t SetUp = 0;                    // taking over the terminal, before the first screen
  std::vector<std::string> Presented;  // what presenting each screen wrote, in order
};

// The colours the terminal is asked to draw with: the palette choice, and what COLORTERM says.
struct TerminalColours {
  const char* Name;          // ansi16, 256, truecolor
  PaletteChoice Palette;
  const char* Colorterm;     // nullptr: unset
};
// The terminal's 16 ANSI colours, the VGA palette as the nearest of 256 colours (what a run with the
// default choice gets on TERM=xterm-256color), and as exact values on a truecolor terminal.
inline constexpr TerminalColours kAnsiColours = {"ansi16", PaletteChoice::Ansi, nullptr};
inline constexpr TerminalColours kXterm256Colours = {"256", PaletteChoice::Automatic, nullptr};
inline constexpr TerminalColours kTrueColours = {"truecolor", PaletteChoice::Automatic, "truecolor"};

// The terminal's size: the 80x25 of the screen unless told otherwise.
struct TerminalSize {
  int Lines = 25;
  int Columns = 80;
};

TerminalBytes PresentOnTerminal(const std::vector<ScreenBuffer>& screens, const TerminalColours& colours,
                                TerminalSize size = {});

// The same for screens made in the child as they are presented (so that a long run's screens need not
// be held): source calls present for each screen in turn.
using ScreenSource = std::function<void(const std::function<void(const ScreenBuffer&)>& present)>;
TerminalBytes PresentEachOnTerminal(const ScreenSource& source, const TerminalColours& colours, TerminalSize size);

}  // namespace zarpo::bench
