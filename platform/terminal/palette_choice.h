#pragma once
// The user's choice of the colours that the terminal draws the PC palette with.

namespace zarpo {

enum class PaletteChoice {
  Automatic,  // the VGA palette where the terminal can show it, else the ANSI colours
  Vga,        // the VGA palette (the nearest of 256 colours, or the exact values on a truecolor terminal)
  Ansi,       // the terminal's own 16 ANSI colours, for terminals whose palette is set to VGA
};

}  // namespace zarpo
