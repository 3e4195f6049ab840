#pragma once
// The faces of the VGA text modes in code page 437 order, read from the console fonts of Debian's
// console-data package: 8x16 for 25 rows of 400 lines, 8x8 for 43 rows of 350 lines and for 50 rows
// of 400 lines, and the EGA's 8x14 for 25 rows of 350 lines. The faces of other code pages that a
// file may ask for are read from the same package when first needed.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend.h"

namespace zarpo {

constexpr int kGlyphWidth = 8;
constexpr int kTallestGlyph = 32;  // a file's own font may be up to 32 lines tall
constexpr int kMostGlyphs = 512;

// One face: 256 glyphs (512 for a file's own font of two halves) of Height rows, one byte a row, the
// leftmost pixel in the top bit.
struct VgaFace {
  int Height = 0;
  int Glyphs = 256;
  std::array<uint8_t, kMostGlyphs * kTallestGlyph> Rows{};
  const uint8_t* Glyph(int index) const { return &Rows[static_cast<size_t>(index) * kTallestGlyph]; }
};

// The face of a file's own font (which must be sound).
VgaFace FaceOfFileFont(const FileFont& font);

constexpr const char* kConsoleFontDirectory = "/usr/share/consolefonts";

struct VgaFonts {
  VgaFace Face16, Face14, Face8;
  std::string Directory = kConsoleFontDirectory;  // where the faces of other code pages are read from
  // The face a VGA card uses for this many rows.
  const VgaFace& ForRows(int rows) const { return rows >= 43 ? Face8 : Face16; }
  // The same in the font of a code page: read when first asked for, and code page 437's when the
  // directory holds no sound face of that code page at that height.
  const VgaFace& ForRows(int rows, int code_page) const;
  // Whether a code page has a face of this height (code page 437 always has).
  bool HasFace(int code_page, int height) const;

 private:
  const std::optional<VgaFace>& CodePageFace(int code_page, int height) const;
  // Loaded when first asked for; nothing for a face that could not be loaded.
  mutable std::map<std::pair<int, int>, std::optional<VgaFace>> code_page_faces_;
};

// Reads the faces from the font directory. A font that is missing or damaged: nothing, with one line
// in error naming the file and the package to install.
std::optional<VgaFonts> LoadVgaFonts(const std::string& directory, std::string& error);

// The face of a code page other than 437 at one height, from the font directory's cpNNN-8xH font,
// each glyph of bytes 128-255 checked against the code page's table where the font names its
// characters. Nothing, with the reason in error, for a code page or height the directory lacks.
std::optional<VgaFace> LoadCodePageFace(const std::string& directory, int code_page, int height,
                                        std::string& error);

}  // namespace zarpo
