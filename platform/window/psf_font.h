#pragma once
// Console fonts in the PC Screen Font formats (PSF1 and PSF2), as Linux keeps them, usually gzipped:
// glyph bitmaps of one width and height, and for each glyph the Unicode characters it shows when the
// font carries a Unicode table.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zarpo {

struct PsfFont {
  int Width = 0;
  int Height = 0;
  int GlyphCount = 0;
  int BytesPerRow = 0;                        // (Width + 7) / 8
  std::vector<uint8_t> Bitmaps;               // glyph after glyph, Height rows of BytesPerRow bytes
  std::vector<std::vector<char32_t>> Codes;   // per glyph; empty when the font has no Unicode table

  const uint8_t* Glyph(int index) const {
    return Bitmaps.data() + static_cast<size_t>(index) * static_cast<size_t>(Height * BytesPerRow);
  }
  bool HasUnicodeTable() const { return !Codes.empty(); }
};

// Parses a whole (already unpacked) PSF1 or PSF2 file. A wrong magic, a truncated file or a header
// that makes no sense: nothing, with the reason in error.
std::optional<PsfFont> ParsePsf(std::span<const uint8_t> bytes, std::string& error);

// Reads a file, unpacking it when it is gzipped (a plain file is read as it is).
bool ReadPossiblyGzippedFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace zarpo
