/*
 * Turns PC text attributes and 24-bit colours into what a terminal can show, from direct RGB down
 * to plain monochrome. ChooseColourMode picks the mode; TerminalColour and TerminalColourOfRgb
 * convert a single colour for it, and the StyleOf functions apply it to a whole cell. A colour
 * travels as one int: 0 to 15 is one of the terminal's own colours, 16 to 255 an xterm-256 entry,
 * and a value with kRgbColour set carries red, green and blue. ColourParameters turns that int
 * into escape sequence parameters.
 */
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/terminal/terminal.h"
#include "platform/vga_palette.h"

namespace zarpo {

namespace {

// The PC's colour order (blue = 1, green = 2, red = 4) in the ANSI order (red = 1, green = 2, blue = 4).
constexpr std::array<int, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBrightBit = 8;
constexpr int kMonochromeUnderlined = 1;  // foreground colour that the monochrome adapter underlines
constexpr int kLightBackground = 7;       // background that the monochrome adapter shows reversed

// The xterm-256 palette beyond the terminal's own 16: a 6 x 6 x 6 cube of these levels from 16 on,
// then 24 greys from 8 in steps of 10 from 232 on.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreyCount = 24;

// Valid from 16 to 255 only; a lower index would make the cube subscripts negative. The offset
// into the cube is read as three base-6 digits: 110 gives 94 = 2 * 36 + 3 * 6 + 4, so the levels
// 135, 175 and 215.
constexpr Rgb Xterm256Entry(int index) {
  if (index >= kGreyStart) {
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - kGreyStart));
    return {grey, grey, grey};
  }
  const int cube = index - kCubeStart;
  return {static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(cube / 36)]),
          static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(cube / 6 % 6)]),
          static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(cube % 6)])};
}

constexpr int SquaredDistance(const Rgb& a, const Rgb& b) {
  const int red = a.Red - b.Red;
  const int green = a.Green - b.Green;
  const int blue = a.Blue - b.Blue;
  return red * red + green * green + blue * blue;
}

// The search leaves out 0 to 15, whose shades depend on the terminal's settings. On a tie the
// lower index stays, so the cube wins over the greys.
constexpr int FindNearestXterm256(const Rgb& colour) {
  int nearest = kCubeStart;
  for (int index = kCubeStart; index < kGreyStart + kGreyCount; ++index) {
    if (SquaredDistance(Xterm256Entry(index), colour) < SquaredDistance(Xterm256Entry(nearest), colour)) {
      nearest = index;
    }
  }
  return nearest;
}

constexpr std::array<int, 16> NearestOfVgaPalette() {
  std::array<int, 16> nearest{};
  for (size_t colour = 0; colour < nearest.size(); ++colour) nearest[colour] = FindNearestXterm256(kVgaPalette[colour]);
  return nearest;
}

// Worked out at compile time, so the search through 240 entries for each colour costs nothing at
// run time.
constexpr std::array<int, 16> kXterm256OfPcColour = NearestOfVgaPalette();

// The cube level nearest to a channel's value.
constexpr int NearestCubeLevel(int value) {
  int nearest = 0;
  for (int level = 1; level < static_cast<int>(kCubeLevels.size()); ++level) {
    const int distance = value - kCubeLevels[static_cast<size_t>(level)];
    const int best = value - kCubeLevels[static_cast<size_t>(nearest)];
    // A tie keeps the lower level: 115 is 20 away from both 95 and 135 and gives level 1.
    if (distance * distance < best * best) nearest = level;
  }
  return nearest;
}

constexpr int RgbColourOf(int pc_colour) {
  const Rgb& colour = kVgaPalette[static_cast<size_t>(pc_colour)];
  // The flag keeps black, whose three channels are all 0, distinct from terminal colour 0.
  return kRgbColour | colour.Red << 16 | colour.Green << 8 | colour.Blue;
}

}  // namespace

ColourMode ChooseColourMode(int terminal_colours, const char* colorterm, const char* no_color,
                            PaletteChoice choice) {
  // These two cases outrank the palette choice, so even PaletteChoice::Vga ends in monochrome
  // here.
  if ((no_color != nullptr && no_color[0] != '\0') || terminal_colours < 8) return ColourMode::Monochrome;
  if (choice != PaletteChoice::Ansi) {
    const std::string_view depth = colorterm != nullptr ? colorterm : "";
    if (depth == "truecolor" || depth == "24bit") return ColourMode::TrueColour;
    // PaletteChoice::Vga gets xterm-256 numbers even where the terminal reports fewer than 256
    // colours, because the numbers below 16 would not pin down the shades.
    if (terminal_colours >= 256 || choice == PaletteChoice::Vga) return ColourMode::Xterm256;
  }
  return terminal_colours >= 16 ? ColourMode::Ansi16 : ColourMode::Ansi8;
}

int TerminalColourIndex(int pc_colour, int terminal_colours) {
  const int colour = pc_colour & 15;
  // With 8 colours the bright bit is dropped: 12 becomes 1 + 8 = 9 on a 16-colour terminal but 1
  // on an 8-colour one, where StyleOfAttribute makes up for it with bold.
  const bool bright = (colour & kBrightBit) != 0 && terminal_colours >= 16;
  return kAnsiOfPcColour[colour & 7] + (bright ? kBrightBit : 0);
}

int NearestXterm256(int pc_colour) { return kXterm256OfPcColour[static_cast<size_t>(pc_colour & 15)]; }

int TerminalColour(int pc_colour, ColourMode mode) {
  switch (mode) {
    case ColourMode::TrueColour:
      return RgbColourOf(pc_colour & 15);
    case ColourMode::Xterm256:
      return NearestXterm256(pc_colour);
    case ColourMode::Ansi8:
      return TerminalColourIndex(pc_colour, 8);
    case ColourMode::Ansi16:
    case ColourMode::Monochrome:
      break;
  }
  return TerminalColourIndex(pc_colour, 16);
}

// The cube's nearest entry is the nearest level in each channel apart (the distance adds up over the
// channels); the grey ramp's is the nearest grey to the channels' mean, give or take one step.
int NearestXterm256OfRgb(uint32_t rgb) {
  const Rgb colour = RgbOfValue(rgb);
  const int cube = kCubeStart + 36 * NearestCubeLevel(colour.Red) + 6 * NearestCubeLevel(colour.Green) +
                   NearestCubeLevel(colour.Blue);
  int nearest = cube;
  const int mean = (colour.Red + colour.Green + colour.Blue) / 3;
  // Adding 5 before the division rounds to the nearest grey: a mean of 128 gives 125 / 10 = 12,
  // which is grey 128. A mean of 255 would give 25, so the clamp holds it at 23, the last step.
  const int step = std::clamp((mean - 8 + 5) / 10, 0, kGreyCount - 1);
  for (int grey = std::max(0, step - 1); grey <= std::min(kGreyCount - 1, step + 1); ++grey) {
    const int index = kGreyStart + grey;
    // A grey must be strictly closer to displace the cube's entry. For 0x808080 the cube offers
    // 102, with 135 in each channel and a squared distance of 147, and grey 244 wins with 0.
    if (SquaredDistance(Xterm256Entry(index), colour) < SquaredDistance(Xterm256Entry(nearest), colour)) {
      nearest = index;
    }
  }
  return nearest;
}

int TerminalColourOfRgb(uint32_t rgb, ColourMode mode) {
  switch (mode) {
    case ColourMode::TrueColour:
      return kRgbColour | static_cast<int>(rgb & 0xFFFFFF);
    case ColourMode::Xterm256:
      return NearestXterm256OfRgb(rgb);
    case ColourMode::Ansi8:
    case ColourMode::Ansi16:
    case ColourMode::Monochrome:
      break;
  }
  // These modes know colours by number alone, so the RGB value first becomes one of the 16 VGA
  // colours.
  return TerminalColour(NearestVgaColour(rgb), mode);
}

std::optional<std::array<int, 16>> PaletteColoursFor(const std::optional<Palette16>& palette, ColourMode mode) {
  // The other modes cannot express a palette's own shades; without a value StyleOfAttribute falls
  // back to TerminalColour.
  if (!palette || (mode != ColourMode::TrueColour && mode != ColourMode::Xterm256)) return std::nullopt;
  std::array<int, 16> colours{};
  for (size_t index = 0; index < colours.size(); ++index) {
    const Rgb& entry = (*palette)[index];
    colours[index] = TerminalColourOfRgb(RgbValue(entry), mode);
  }
  return colours;
}

TerminalStyle StyleOfTrueColour(const TrueColour& colours, const TerminalLook& look) {
  if (look.Mode == ColourMode::Monochrome || look.Mode == ColourMode::Ansi8 || look.Mode == ColourMode::Ansi16) {
    TerminalLook vga = look;
    // StyleOfAttribute prefers PaletteColours to the mode's own numbers, so they are dropped, on a
    // copy that leaves the caller's look as it was.
    vga.PaletteColours.reset();
    return StyleOfAttribute(colours.Put.Attribute, vga);
  }
  TerminalStyle style;
  style.Foreground = TerminalColourOfRgb(colours.Foreground, look.Mode);
  style.Background = TerminalColourOfRgb(colours.Background, look.Mode);
  return style;
}

TerminalStyle StyleOfAttribute(uint8_t attribute, const TerminalLook& look) {
  const int foreground = attribute & 0x0F;
  // The top bit has two meanings: 0x9E is background 9 without blinking when Ice is set, and
  // otherwise background 1 with blinking.
  const int background = (attribute >> 4) & (look.Ice ? 15 : 7);
  const bool bright = (foreground & kBrightBit) != 0;
  TerminalStyle style;
  style.Blink = !look.Ice && (attribute & 0x80) != 0;
  if (look.Mode == ColourMode::Monochrome) {
    style.Bold = bright;
    style.Reverse = (background & 7) == kLightBackground;
    // Reverse takes precedence: 0x70 and 0x71 both come out reversed, while 0x01 is underlined.
    style.Underline = !style.Reverse && (foreground & 7) == kMonochromeUnderlined;
    return style;
  }
  if (look.PaletteColours) {
    style.Foreground = (*look.PaletteColours)[static_cast<size_t>(foreground)];
    style.Background = (*look.PaletteColours)[static_cast<size_t>(background)];
  } else {
    style.Foreground = TerminalColour(foreground, look.Mode);
    style.Background = TerminalColour(background, look.Mode);
  }
  style.Bold = bright && look.Mode == ColourMode::Ansi8;
  return style;
}

std::string ColourParameters(int colour, bool foreground) {
  // Tested before the check for 16 and up, which flagged values would pass too. Callers keep
  // negative colours out, as SelectGraphicRendition does.
  if ((colour & kRgbColour) != 0) {
    return std::string(foreground ? "38;2;" : "48;2;") + std::to_string((colour >> 16) & 0xFF) + ";" +
           std::to_string((colour >> 8) & 0xFF) + ";" + std::to_string(colour & 0xFF);
  }
  if (colour >= 16) return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(colour);
  // Colour 12 as foreground gives 90 + 4 = 94, and colour 3 as background gives 40 + 3 = 43.
  const int base = colour < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100);
  return std::to_string(base + colour % 8);
}

}  // namespace zarpo
