#include "platform/window/vga_fonts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/window/code_page_fonts.h"
#include "platform/window/psf_font.h"

namespace zarpo {

namespace {

// The 8x16 face carries every code page 437 glyph with a Unicode table; it tells which character
// each byte shows. The 8x14 and 8x8 faces come from fonts in code page order without a table: the
// Nordic page (437 but for three glyphs) and the Multilingual page, which has those three.
constexpr const char* kTableFace = "default8x16.psf.gz";
struct CodePageSource {
  const char* NamePattern;  // with %d for the height
  CodePageCharacter Character;
};
const CodePageSource kCodePageSources[] = {
    {"cp865-8x%d.psf.gz", CodePage865Character},
    {"cp850-8x%d.psf.gz", CodePage850Character},
};

std::string MissingFontMessage(const std::string& path, const std::string& reason) {
  return "cannot read the VGA font " + path + " (" + reason +
         "); install the Debian package console-data";
}

std::optional<PsfFont> ReadFont(const std::string& path, int height, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadPossiblyGzippedFile(path, bytes, reason)) {
    error = MissingFontMessage(path, reason);
    return std::nullopt;
  }
  std::optional<PsfFont> font = ParsePsf(bytes, reason);
  if (!font) {
    error = MissingFontMessage(path, reason);
    return std::nullopt;
  }
  if (font->Width != kGlyphWidth || font->Height != height || font->GlyphCount < 256) {
    error = MissingFontMessage(path, "not an 8x" + std::to_string(height) + " font of 256 glyphs");
    return std::nullopt;
  }
  return font;
}

void CopyGlyph(const PsfFont& font, int index, VgaFace& face, int character) {
  std::copy_n(font.Glyph(index), font.Height, &face.Rows[static_cast<size_t>(character) * kTallestGlyph]);
}

// Where in a code-page font the glyph of one of these characters sits: its own position first.
std::optional<int> FindInCodePage(CodePageCharacter character_of, const std::vector<char32_t>& wanted,
                                  int position) {
  const auto shows_wanted = [&](int index) {
    return std::find(wanted.begin(), wanted.end(), character_of(static_cast<uint8_t>(index))) != wanted.end();
  };
  if (shows_wanted(position)) return position;
  for (int index = 128; index < 256; ++index) {
    if (shows_wanted(index)) return index;
  }
  return std::nullopt;
}

bool BuildCodePageFace(const std::string& directory, int height, const PsfFont& table_face,
                       VgaFace& face, std::string& error) {
  std::vector<PsfFont> sources;
  for (const CodePageSource& source : kCodePageSources) {
    char name[64];
    std::snprintf(name, sizeof name, source.NamePattern, height);
    std::optional<PsfFont> font = ReadFont(directory + "/" + name, height, error);
    if (!font) return false;
    sources.push_back(std::move(*font));
  }
  face.Height = height;
  for (int character = 0; character < 128; ++character) CopyGlyph(sources[0], character, face, character);
  for (int character = 128; character < 256; ++character) {
    const std::vector<char32_t>& wanted = table_face.Codes[static_cast<size_t>(character)];
    bool found = false;
    for (size_t i = 0; i < sources.size() && !found; ++i) {
      if (const auto index = FindInCodePage(kCodePageSources[i].Character, wanted, character)) {
        CopyGlyph(sources[i], *index, face, character);
        found = true;
      }
    }
    if (!found) {
      error = "no 8x" + std::to_string(height) + " glyph for byte " + std::to_string(character) +
              " in " + directory + "; install the Debian package console-data";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<VgaFonts> LoadVgaFonts(const std::string& directory, std::string& error) {
  const std::string table_path = directory + "/" + kTableFace;
  std::optional<PsfFont> table_face = ReadFont(table_path, 16, error);
  if (!table_face) return std::nullopt;
  if (!table_face->HasUnicodeTable()) {
    error = MissingFontMessage(table_path, "it has no Unicode table");
    return std::nullopt;
  }
  VgaFonts fonts;
  fonts.Face16.Height = 16;
  for (int character = 0; character < 256; ++character) CopyGlyph(*table_face, character, fonts.Face16, character);
  if (!BuildCodePageFace(directory, 14, *table_face, fonts.Face14, error) ||
      !BuildCodePageFace(directory, 8, *table_face, fonts.Face8, error)) {
    return std::nullopt;
  }
  return fonts;
}

}  // namespace zarpo
