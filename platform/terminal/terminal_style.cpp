#include <array>

#include "platform/terminal/terminal.h"

namespace zarpo {

namespace {

// The PC's colour order (blue = 1, green = 2, red = 4) in the ANSI order (red = 1, green = 2, blue = 4).
constexpr std::array<int, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBrightBit = 8;
constexpr int kMonochromeUnderlined = 1;  // foreground colour that the monochrome adapter underlines
constexpr int kLightBackground = 7;       // background that the monochrome adapter shows reversed

}  // namespace

int TerminalColourIndex(int pc_colour, int terminal_colours) {
  const int colour = pc_colour & 15;
  const bool bright = (colour & kBrightBit) != 0 && terminal_colours >= 16;
  return kAnsiOfPcColour[colour & 7] + (bright ? kBrightBit : 0);
}

TerminalStyle StyleOfAttribute(uint8_t attribute, int terminal_colours) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 7;
  const bool bright = (foreground & kBrightBit) != 0;
  TerminalStyle style;
  style.Blink = (attribute & 0x80) != 0;
  if (terminal_colours == 0) {
    style.Bold = bright;
    style.Reverse = background == kLightBackground;
    style.Underline = !style.Reverse && (foreground & 7) == kMonochromeUnderlined;
    return style;
  }
  style.Foreground = TerminalColourIndex(foreground, terminal_colours);
  style.Background = TerminalColourIndex(background, terminal_colours);
  style.Bold = bright && terminal_colours < 16;
  return style;
}

}  // namespace zarpo
