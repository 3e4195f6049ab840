/*
 * Builds the 8-dot-wide faces that text is drawn with, each a table of glyphs indexed by character
 * byte. LoadVgaFonts must succeed first: it makes the three code page 437 faces and remembers the
 * directory. Faces of other code pages are loaded from that directory when first asked for and
 * kept in a cache that ForRows and HasFace share. Every font file passes through ReadFont, which
 * checks its size, so the copying code can rely on 8-dot glyphs and at least 256 of them.
 * FaceOfFileFont instead converts a font that a file brings along.
 */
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
// The order counts: BuildCodePageFace takes bytes 0 to 127 from the first source and searches the
// sources in turn for the rest.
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
  // CopyGlyph depends on this check: a width of 8 means one byte a row, and 256 glyphs let every
  // byte value be used as an index.
  if (font->Width != kGlyphWidth || font->Height != height || font->GlyphCount < 256) {
    error = MissingFontMessage(path, "not an 8x" + std::to_string(height) + " font of 256 glyphs");
    return std::nullopt;
  }
  return font;
}

void CopyGlyph(const PsfFont& font, int index, VgaFace& face, int character) {
  // Glyphs sit kTallestGlyph bytes apart in the face whatever their height, so a shorter glyph
  // fills only the start of its slot.
  std::copy_n(font.Glyph(index), font.Height, &face.Rows[static_cast<size_t>(character) * kTallestGlyph]);
}

// Where in a code-page font the glyph of one of these characters sits: its own position first.
std::optional<int> FindInCodePage(CodePageCharacter character_of, const std::vector<char32_t>& wanted,
                                  int position) {
  const auto shows_wanted = [&](int index) {
    return std::find(wanted.begin(), wanted.end(), character_of(static_cast<uint8_t>(index))) != wanted.end();
  };
  // The own position goes first so that a glyph stays in place where the pages agree. The search
  // then covers only the upper half, because bytes below 128 are copied without a lookup.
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
    // Keeps sources in step with kCodePageSources, as the search below uses one index for both.
    sources.push_back(std::move(*font));
  }
  face.Height = height;
  for (int character = 0; character < 128; ++character) CopyGlyph(sources[0], character, face, character);
  for (int character = 128; character < 256; ++character) {
    const std::vector<char32_t>& wanted = table_face.Codes[static_cast<size_t>(character)];
    bool found = false;
    // Byte 155 is the cent sign in page 437 but ø in page 865, which has no cent sign, so the
    // glyph comes from page 850, where it sits at 189.
    for (size_t i = 0; i < sources.size() && !found; ++i) {
      if (const auto index = FindInCodePage(kCodePageSources[i].Character, wanted, character)) {
        CopyGlyph(sources[i], *index, face, character);
        found = true;
      }
    }
    // One missing glyph fails the whole face, so a face that is returned has all 256 characters.
    if (!found) {
      error = "no 8x" + std::to_string(height) + " glyph for byte " + std::to_string(character) +
              " in " + directory + "; install the Debian package console-data";
      return false;
    }
  }
  return true;
}

// Where the font shows a character: at position when its table says so or it has no table (its
// glyphs then stand in the code page's order), else at the first glyph whose table names it.
std::optional<int> GlyphShowing(const PsfFont& font, char32_t character, int position) {
  if (!font.HasUnicodeTable()) return position;
  const auto shows = [&](int index) {
    const std::vector<char32_t>& codes = font.Codes[static_cast<size_t>(index)];
    return std::find(codes.begin(), codes.end(), character) != codes.end();
  };
  // A character may be listed for several glyphs, so the one at the expected position is preferred
  // to the first in the font.
  if (shows(position)) return position;
  for (int index = 0; index < font.GlyphCount; ++index) {
    if (shows(index)) return index;
  }
  return std::nullopt;
}

}  // namespace

std::optional<VgaFace> LoadCodePageFace(const std::string& directory, int code_page, int height,
                                        std::string& error) {
  const CodePageCharacter character_of = CodePageTable(code_page);
  if (character_of == nullptr) {
    error = "no font for code page " + std::to_string(code_page);
    return std::nullopt;
  }
  // Page 850 at height 14 gives cp850-8x14.psf.gz.
  const std::string path = directory + "/cp" + std::to_string(code_page) + "-8x" + std::to_string(height) + ".psf.gz";
  std::optional<PsfFont> font = ReadFont(path, height, error);
  if (!font) return std::nullopt;
  VgaFace face;
  face.Height = height;
  // The lower half is copied by position, without asking the font's Unicode table.
  for (int character = 0; character < 128; ++character) CopyGlyph(*font, character, face, character);
  for (int character = 128; character < 256; ++character) {
    const char32_t wanted = character_of(static_cast<uint8_t>(character));
    // A byte that the code page leaves unassigned keeps whatever the font draws there.
    const std::optional<int> index = wanted == 0 ? character : GlyphShowing(*font, wanted, character);
    if (!index) {
      error = path + " has no glyph for byte " + std::to_string(character) + " of code page " +
              std::to_string(code_page);
      return std::nullopt;
    }
    CopyGlyph(*font, *index, face, character);
  }
  return face;
}

const std::optional<VgaFace>& VgaFonts::CodePageFace(int code_page, int height) const {
  const auto key = std::make_pair(code_page, height);
  auto found = code_page_faces_.find(key);
  if (found == code_page_faces_.end()) {
    std::string error;
    // A failed load is stored too, as an empty optional, so a missing font is not read again at
    // every call. The error text is dropped here.
    found = code_page_faces_.emplace(key, LoadCodePageFace(Directory, code_page, height, error)).first;
  }
  return found->second;
}

const VgaFace& VgaFonts::ForRows(int rows, int code_page) const {
  // The row count alone decides the height, and the code page's face is asked for at that same
  // height. Falling back to the usual face therefore changes the glyphs but not the size of the
  // picture.
  const VgaFace& usual = ForRows(rows);
  if (code_page == 437) return usual;
  const std::optional<VgaFace>& face = CodePageFace(code_page, usual.Height);
  return face ? *face : usual;
}

bool VgaFonts::HasFace(int code_page, int height) const {
  // Lets a caller tell a real face from the fallback in ForRows. The question may itself load the
  // font into the cache.
  return code_page == 437 || CodePageFace(code_page, height).has_value();
}

std::optional<VgaFonts> LoadVgaFonts(const std::string& directory, std::string& error) {
  const std::string table_path = directory + "/" + kTableFace;
  std::optional<PsfFont> table_face = ReadFont(table_path, 16, error);
  if (!table_face) return std::nullopt;
  // BuildCodePageFace looks up the characters of bytes 128 to 255 in this table, so it cannot work
  // without one. A font that has a table has a list for each glyph, which keeps those lookups in
  // range.
  if (!table_face->HasUnicodeTable()) {
    error = MissingFontMessage(table_path, "it has no Unicode table");
    return std::nullopt;
  }
  VgaFonts fonts;
  fonts.Directory = directory;
  fonts.Face16.Height = 16;
  // Glyphs are taken by position: glyph n of this font is the picture of byte n.
  for (int character = 0; character < 256; ++character) CopyGlyph(*table_face, character, fonts.Face16, character);
  if (!BuildCodePageFace(directory, 14, *table_face, fonts.Face14, error) ||
      !BuildCodePageFace(directory, 8, *table_face, fonts.Face8, error)) {
    return std::nullopt;
  }
  return fonts;
}

// The font must be sound beforehand, as RenderShownScreen checks: nothing here tests that the
// bitmaps are complete or that the height fits a slot of kTallestGlyph bytes.
VgaFace FaceOfFileFont(const FileFont& font) {
  VgaFace face;
  face.Height = font.Height;
  face.Glyphs = font.Glyphs;
  for (int glyph = 0; glyph < font.Glyphs; ++glyph) {
    // Glyphs are packed Height bytes apart in the file's font, one byte a row, and are spread out
    // to the face's fixed slots. With 16 rows, glyph 2 is read from byte 32.
    std::copy_n(font.Bitmaps.data() + static_cast<size_t>(glyph) * static_cast<size_t>(font.Height), font.Height,
                &face.Rows[static_cast<size_t>(glyph) * kTallestGlyph]);
  }
  return face;
}

}  // namespace zarpo
