// The PC Screen Font reader on a font file, and the VGA faces built from a font directory in which
// the input stands for one of the fonts.

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "platform/window/psf_font.h"
#include "platform/window/vga_fonts.h"

namespace zarpo::fuzz {

namespace {

// The fonts that the faces are built from; the input takes the place of one of them.
const char* const kFontFiles[] = {"default8x16.psf.gz", "cp865-8x14.psf.gz", "cp850-8x14.psf.gz",
                                  "cp865-8x8.psf.gz", "cp850-8x8.psf.gz"};

void CheckFont(const PsfFont& font) {
  if (font.Width < 1 || font.Width > 64 || font.Height < 1 || font.Height > 64 || font.GlyphCount < 1) {
    FailCheck("a font of a size that makes no sense");
  }
  if (font.BytesPerRow != (font.Width + 7) / 8) FailCheck("the bytes of a glyph row do not fit its width");
  if (font.Bitmaps.size() !=
      static_cast<size_t>(font.GlyphCount) * static_cast<size_t>(font.Height * font.BytesPerRow)) {
    FailCheck("the bitmaps are not the glyphs' size");
  }
  if (font.HasUnicodeTable() && font.Codes.size() != static_cast<size_t>(font.GlyphCount)) {
    FailCheck("the Unicode table is not one entry a glyph");
  }
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

void RunPsfInput(const std::string& directory, const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  const std::optional<PsfFont> font = ParsePsf(bytes, error);
  if (font) {
    CheckFont(*font);
  } else if (error.empty()) {
    FailCheck("a font refused without a reason");
  }

  // Read back as a file: a plain file as it is, a gzipped one unpacked.
  const std::string fonts = directory + "fonts/";
  std::filesystem::create_directories(fonts);
  const std::string chosen = kFontFiles[size % std::size(kFontFiles)];
  for (const char* name : kFontFiles) {
    if (name == chosen) continue;
    const std::string real = std::string(kConsoleFontDirectory) + "/" + name;
    if (symlink(real.c_str(), (fonts + name).c_str()) != 0 && errno != EEXIST) FailCheck("no link to a font");
  }
  WriteBytes(fonts + chosen, data, size);
  std::vector<uint8_t> read;
  const bool gzipped = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
  if (ReadPossiblyGzippedFile(fonts + chosen, read, error) && !gzipped &&
      !std::equal(read.begin(), read.end(), bytes.begin(), bytes.end())) {
    FailCheck("a plain font file read back as other bytes");
  }
  // The faces are built (reading the other fonts) only when the input may be a font.
  if (!font && !gzipped) {
  } else if (const std::optional<VgaFonts> faces = LoadVgaFonts(fonts, error)) {
    if (faces->Face16.Height != 16 || faces->Face14.Height != 14 || faces->Face8.Height != 8) {
      FailCheck("a face of the wrong height");
    }
  } else if (error.empty()) {
    FailCheck("fonts refused without a reason");
  }
  std::error_code ignored;
  std::filesystem::remove_all(fonts, ignored);
}

}  // namespace zarpo::fuzz
