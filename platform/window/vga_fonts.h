#pragma once
// The faces of the VGA text modes in code page 437 order, read from the console fonts of Debian's
// console-data package: 8x16 for 25 rows of 400 lines, 8x8 for 43 rows of 350 lines and for 50 rows
// of 400 lines, and the EGA's 8x14 for 25 rows of 350 lines.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zarpo {

constexpr int kGlyphWidth = 8;
constexpr int kTallestGlyph = 16;

// One face: 256 glyphs of Height rows, one byte a row, the leftmost pixel in the top bit.
struct VgaFace {
  int Height = 0;
  std::array<uint8_t, 256 * kTallestGlyph> Rows{};
  const uint8_t* Glyph(uint8_t character) const { return &Rows[character * kTallestGlyph]; }
};

struct VgaFonts {
  VgaFace Face16, Face14, Face8;
  // The face a VGA card uses for this many rows.
  const VgaFace& ForRows(int rows) const { return rows >= 43 ? Face8 : Face16; }
};

constexpr const char* kConsoleFontDirectory = "/usr/share/consolefonts";

// Reads the faces from the font directory. A font that is missing or damaged: nothing, with one line
// in error naming the file and the package to install.
std::optional<VgaFonts> LoadVgaFonts(const std::string& directory, std::string& error);

}  // namespace zarpo
