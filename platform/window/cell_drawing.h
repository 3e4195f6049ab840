#pragma once
// How one cell of the PC text screen looks in pixels on a VGA card: its glyph in its foreground on
// its background, the blink bit, and the cursor's underline. Pixels are palette indices or any other
// pixel type that a 16-entry palette gives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "platform/screen.h"
#include "platform/window/vga_fonts.h"

namespace zarpo {

// The moment of the card's blink cycles that a picture shows, and how the blink bit is taken.
struct RenderPhase {
  bool Ice = false;             // the blink bit is a bright background
  bool BlinkingShown = true;    // blinking cells show their glyph (the on half of the cycle)
  bool CursorShown = true;      // the cursor's underline is lit (the on half of its cycle)
  bool operator==(const RenderPhase&) const = default;
};

struct CellColours {
  uint8_t Foreground;
  uint8_t Background;
};

constexpr CellColours ColoursOf(uint8_t attribute, const RenderPhase& phase, bool two_fonts = false) {
  // With two fonts loaded, the foreground's bright bit picks the font: 8 foreground colours.
  const auto foreground = static_cast<uint8_t>(attribute & (two_fonts ? 0x07 : 0x0F));
  if (phase.Ice) return {foreground, static_cast<uint8_t>(attribute >> 4)};
  const auto background = static_cast<uint8_t>((attribute >> 4) & 0x07);
  const bool hidden = (attribute & 0x80) != 0 && !phase.BlinkingShown;
  return {hidden ? background : foreground, background};
}

// The glyph of a cell in the face: with 512 glyphs, the attribute's bit 3 picks the second 256.
inline const uint8_t* GlyphOfCell(const VgaFace& face, const Cell& cell) {
  const int second = face.Glyphs > 256 && (cell.Attribute & 0x08) != 0 ? 256 : 0;
  return face.Glyph(cell.Character + second);
}

// The scan lines of the cursor in a face of this height, first and one past the last: the cursor's
// shape is kept in the eighths of a cell that the BIOS's 8-line shape gives.
inline std::pair<int, int> CursorLines(const CursorState& cursor, int face_height) {
  const int first = cursor.ShapeStart * face_height / 8;
  int end = (cursor.ShapeEnd + 1) * face_height / 8;
  if (end > face_height) end = face_height;
  return {first < end ? first : end, end};
}

// A cell's 9th dot in the card's 9-dot text mode: the glyph's 8th dot again for the line-drawing
// glyphs 0xC0-0xDF, so that their lines join the next cell's; the background for every other glyph.
constexpr bool RepeatsEighthDot(uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

// Draws one cell, cell_width (8 or 9) dots wide, with its top left pixel at top_left; pitch is the
// pixels from one line to the next. The cursor's underline spans the whole cell. own, when given, is
// the cell's own foreground and background (its true colours) in place of the palette's.
template <typename Pixel>
void DrawCell(const VgaFace& face, const Cell& cell, const RenderPhase& phase, const CursorState* cursor,
              const std::array<Pixel, 16>& palette, Pixel* top_left, size_t pitch, int cell_width = kGlyphWidth,
              const std::pair<Pixel, Pixel>* own = nullptr) {
  const CellColours colours = ColoursOf(cell.Attribute, phase, face.Glyphs > 256);
  const Pixel foreground = own != nullptr ? own->first : palette[colours.Foreground];
  const Pixel background = own != nullptr ? own->second : palette[colours.Background];
  const uint8_t* glyph = GlyphOfCell(face, cell);
  int cursor_first = face.Height, cursor_end = face.Height;
  if (cursor != nullptr && phase.CursorShown) std::tie(cursor_first, cursor_end) = CursorLines(*cursor, face.Height);
  const bool ninth_repeats = RepeatsEighthDot(cell.Character);
  Pixel* line = top_left;
  for (int y = 0; y < face.Height; ++y, line += pitch) {
    const bool underline = y >= cursor_first && y < cursor_end;
    const uint8_t bits = underline ? 0xFF : glyph[y];
    for (int x = 0; x < kGlyphWidth; ++x) line[x] = (bits & (0x80 >> x)) != 0 ? foreground : background;
    if (cell_width > kGlyphWidth) {
      line[kGlyphWidth] = underline || (ninth_repeats && (bits & 1) != 0) ? foreground : background;
    }
  }
}

// The palette as pixels of another type.
template <typename Pixel, typename Convert>
std::array<Pixel, 16> PaletteAs(const Convert& convert) {
  std::array<Pixel, 16> pixels{};
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = convert(i);
  return pixels;
}

}  // namespace zarpo
