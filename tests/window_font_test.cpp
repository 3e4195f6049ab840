// The console fonts: PSF1 and PSF2 parsing, the three VGA faces taken from console-data, and the
// faces of other code pages that files ask for, checked against the code pages' tables.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/window/code_page_fonts.h"
#include "platform/window/psf_font.h"
#include "platform/window/vga_fonts.h"
#include "test_support.h"

namespace zarpo {
namespace {

// A PSF1 font of 256 glyphs of the given height: glyph g has every row g; glyph 65 shows 'A' and
// U+0391 and carries a sequence that is not a character of its own.
std::vector<uint8_t> Psf1Font(int height, bool with_table) {
  std::vector<uint8_t> bytes = {0x36, 0x04, static_cast<uint8_t>(with_table ? 0x02 : 0x00),
                                static_cast<uint8_t>(height)};
  for (int glyph = 0; glyph < 256; ++glyph) bytes.insert(bytes.end(), static_cast<size_t>(height), glyph);
  if (!with_table) return bytes;
  const auto put16 = [&](uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  };
  for (int glyph = 0; glyph < 256; ++glyph) {
    put16(static_cast<uint16_t>(glyph));
    if (glyph == 65) {
      put16(0x0391);
      put16(0xFFFE);
      put16(0x0041);
      put16(0x0301);
    }
    put16(0xFFFF);
  }
  return bytes;
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A PSF2 font of 3 glyphs, 10 pixels wide (2 bytes a row) and 4 high, with a UTF-8 table.
std::vector<uint8_t> Psf2Font() {
  std::vector<uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86};
  Put32(bytes, 0);
  Put32(bytes, 32);  // header size
  Put32(bytes, 1);   // has a table
  Put32(bytes, 3);   // glyphs
  Put32(bytes, 8);   // bytes a glyph
  Put32(bytes, 4);   // height
  Put32(bytes, 10);  // width
  for (int glyph = 0; glyph < 3; ++glyph) bytes.insert(bytes.end(), 8, static_cast<uint8_t>(0x10 + glyph));
  const char table[] = "a\xFF" "\xE2\x96\x88\xC3\xA9\xFE" "e\xCC\x81\xFF" "\xFF";
  bytes.insert(bytes.end(), table, table + sizeof table - 1);
  return bytes;
}

TEST(PsfFont, Psf1GlyphsAndUnicodeTable) {
  std::string error;
  const auto font = ParsePsf(Psf1Font(14, true), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->Width, 8);
  EXPECT_EQ(font->Height, 14);
  EXPECT_EQ(font->GlyphCount, 256);
  EXPECT_EQ(font->Glyph(200)[13], 200);
  ASSERT_TRUE(font->HasUnicodeTable());
  EXPECT_EQ(font->Codes[65], (std::vector<char32_t>{0x41, 0x391})) << "a sequence is not a glyph's character";
  EXPECT_EQ(font->Codes[66], (std::vector<char32_t>{0x42}));

  const auto plain = ParsePsf(Psf1Font(8, false), error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->HasUnicodeTable());
}

TEST(PsfFont, Psf2WideGlyphsAndUtf8Table) {
  std::string error;
  const auto font = ParsePsf(Psf2Font(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->Width, 10);
  EXPECT_EQ(font->BytesPerRow, 2);
  EXPECT_EQ(font->Height, 4);
  EXPECT_EQ(font->Glyph(2)[7], 0x12);
  ASSERT_EQ(font->Codes.size(), 3u);
  EXPECT_EQ(font->Codes[0], (std::vector<char32_t>{U'a'}));
  EXPECT_EQ(font->Codes[1], (std::vector<char32_t>{0x2588, 0xE9}));
  EXPECT_TRUE(font->Codes[2].empty());
}

TEST(PsfFont, DamagedFilesAreRefusedWithAReason) {
  const std::vector<uint8_t> psf1 = Psf1Font(16, true);
  const std::vector<uint8_t> psf2 = Psf2Font();
  std::vector<uint8_t> bad_psf2_header = psf2;
  bad_psf2_header[20] = 7;  // bytes a glyph that do not fit the width and height
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"empty", {}},
      {"wrong magic", {0x37, 0x04, 0x00, 0x10, 0x00}},
      {"PSF1 header only", {0x36, 0x04}},
      {"PSF1 bitmaps cut short", std::vector<uint8_t>(psf1.begin(), psf1.begin() + 1000)},
      {"PSF1 table cut short", std::vector<uint8_t>(psf1.begin(), psf1.end() - 3)},
      {"PSF1 height 0", {0x36, 0x04, 0x00, 0x00}},
      {"PSF2 header cut short", std::vector<uint8_t>(psf2.begin(), psf2.begin() + 20)},
      {"PSF2 bitmaps cut short", std::vector<uint8_t>(psf2.begin(), psf2.begin() + 40)},
      {"PSF2 table cut short", std::vector<uint8_t>(psf2.begin(), psf2.end() - 1)},
      {"PSF2 header that makes no sense", bad_psf2_header},
  };
  for (const auto& test_case : cases) {
    std::string error;
    EXPECT_FALSE(ParsePsf(test_case.Bytes, error)) << test_case.Name;
    EXPECT_FALSE(error.empty()) << test_case.Name;
  }
}

TEST(PsfFont, GzippedAndPlainFilesAreBothRead) {
  TempDir dir;
  const std::vector<uint8_t> font = Psf1Font(8, false);
  const std::string plain = dir.Write("plain.psf", std::string(font.begin(), font.end()));
  const std::string packed = dir.Path() + "packed.psf.gz";
  gzFile file = gzopen(packed.c_str(), "wb");
  gzwrite(file, font.data(), static_cast<unsigned>(font.size()));
  gzclose(file);
  for (const std::string& path : {plain, packed}) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadPossiblyGzippedFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, font) << path;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(ReadPossiblyGzippedFile(dir.Path() + "missing.psf.gz", bytes, error));
}

bool HaveConsoleData() {
  return access((std::string(kConsoleFontDirectory) + "/default8x16.psf.gz").c_str(), R_OK) == 0;
}

TEST(VgaFonts, FacesOfConsoleDataInCodePage437Order) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  std::string error;
  const auto fonts = LoadVgaFonts(kConsoleFontDirectory, error);
  ASSERT_TRUE(fonts) << error;
  EXPECT_EQ(fonts->Face16.Height, 16);
  EXPECT_EQ(fonts->Face14.Height, 14);
  EXPECT_EQ(fonts->Face8.Height, 8);
  EXPECT_EQ(&fonts->ForRows(25), &fonts->Face16);
  EXPECT_EQ(&fonts->ForRows(43), &fonts->Face8) << "43 rows of 8 lines in the 350-line mode";
  EXPECT_EQ(&fonts->ForRows(50), &fonts->Face8);
  // The full block is lit everywhere, the blank nowhere, in every face.
  for (const VgaFace* face : {&fonts->Face16, &fonts->Face14, &fonts->Face8}) {
    for (int y = 0; y < face->Height; ++y) {
      EXPECT_EQ(face->Glyph(219)[y], 0xFF) << face->Height;
      EXPECT_EQ(face->Glyph(' ')[y], 0x00) << face->Height;
    }
  }
  // Where the Nordic code page differs from 437 (bytes 155, 157 and 175: cent, yen and the right
  // guillemet), the glyph comes from the Multilingual font, which has those characters at 189, 190
  // and 175; every other glyph is the Nordic font's own.
  for (const VgaFace* face : {&fonts->Face14, &fonts->Face8}) {
    const std::string size = std::to_string(face->Height);
    const auto font = [&](const std::string& name) {
      std::vector<uint8_t> bytes;
      std::string read_error;
      EXPECT_TRUE(ReadPossiblyGzippedFile(std::string(kConsoleFontDirectory) + "/" + name, bytes, read_error));
      return *ParsePsf(bytes, read_error);
    };
    const PsfFont nordic = font("cp865-8x" + size + ".psf.gz");
    const PsfFont multilingual = font("cp850-8x" + size + ".psf.gz");
    const auto same = [&](uint8_t character, const PsfFont& source, int index) {
      return std::memcmp(face->Glyph(character), source.Glyph(index), static_cast<size_t>(face->Height)) == 0;
    };
    EXPECT_TRUE(same(155, multilingual, 189)) << size;
    EXPECT_TRUE(same(157, multilingual, 190)) << size;
    EXPECT_TRUE(same(175, multilingual, 175)) << size;
    EXPECT_FALSE(same(155, nordic, 155)) << size;
    for (const int character : {1, 65, 127, 128, 176, 201, 224, 254}) {
      EXPECT_TRUE(same(static_cast<uint8_t>(character), nordic, character)) << size << " " << character;
    }
  }
}

// A PSF1 font of 256 glyphs whose glyph g has every row g and shows the character codes[g].
std::vector<uint8_t> Psf1FontShowing(int height, const std::vector<char32_t>& codes) {
  std::vector<uint8_t> bytes = {0x36, 0x04, 0x02, static_cast<uint8_t>(height)};
  for (int glyph = 0; glyph < 256; ++glyph) bytes.insert(bytes.end(), static_cast<size_t>(height), glyph);
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (const uint16_t value : {static_cast<uint16_t>(codes[static_cast<size_t>(glyph)]), uint16_t{0xFFFF}}) {
      bytes.push_back(static_cast<uint8_t>(value & 0xFF));
      bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
  }
  return bytes;
}

std::string FontFile(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<char32_t> CodePage857Codes() {
  std::vector<char32_t> codes(256);
  for (int glyph = 0; glyph < 256; ++glyph) {
    codes[static_cast<size_t>(glyph)] = glyph < 128 ? static_cast<char32_t>(glyph) : CodePage857Character(static_cast<uint8_t>(glyph));
  }
  return codes;
}

TEST(CodePageFaces, TheGlyphsOfConsoleDatasCodePageFonts) {
  if (!HaveConsoleData()) GTEST_SKIP() << "console-data is not installed";
  std::string error;
  const auto fonts = LoadVgaFonts(kConsoleFontDirectory, error);
  ASSERT_TRUE(fonts) << error;
  const auto font = [&](const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string read_error;
    EXPECT_TRUE(ReadPossiblyGzippedFile(std::string(kConsoleFontDirectory) + "/" + name, bytes, read_error));
    return *ParsePsf(bytes, read_error);
  };
  // 0x80 in code page 866 is the Cyrillic capital A: the cp866 font's glyph, where 437 has the C with cedilla.
  const VgaFace& cyrillic = fonts->ForRows(25, 866);
  EXPECT_EQ(cyrillic.Height, 16);
  const PsfFont cp866 = font("cp866-8x16.psf.gz");
  EXPECT_EQ(std::memcmp(cyrillic.Glyph(0x80), cp866.Glyph(0x80), 16), 0);
  EXPECT_NE(std::memcmp(cyrillic.Glyph(0x80), fonts->Face16.Glyph(0x80), 16), 0) << "not the C with cedilla";
  EXPECT_EQ(std::memcmp(cyrillic.Glyph(0xC4), fonts->Face16.Glyph(0xC4), 16), 0) << "the line glyphs of 437";
  EXPECT_EQ(&fonts->ForRows(25, 866), &cyrillic) << "read once";

  // Code page 857's fonts name their glyphs: byte 0x8D is the dotless i in every height.
  for (const int height : {16, 14, 8}) {
    const std::optional<VgaFace> turkish = LoadCodePageFace(kConsoleFontDirectory, 857, height, error);
    ASSERT_TRUE(turkish) << error;
    const PsfFont cp857 = font("cp857-8x" + std::to_string(height) + ".psf.gz");
    ASSERT_TRUE(cp857.HasUnicodeTable());
    EXPECT_EQ(cp857.Codes[0x8D], std::vector<char32_t>{0x0131});
    EXPECT_EQ(std::memcmp(turkish->Glyph(0x8D), cp857.Glyph(0x8D), static_cast<size_t>(height)), 0) << height;
  }

  // A size the package lacks, or a code page it has no font for: code page 437 in that size.
  const struct {
    int Rows, CodePage;
    const VgaFace* Expected;
    bool Available;
  } fallbacks[] = {{50, 866, &fonts->Face8, false}, {43, 866, &fonts->Face8, false}, {25, 737, &fonts->Face16, false},
                   {25, 437, &fonts->Face16, true}, {50, 437, &fonts->Face8, true}};
  for (const auto& fallback : fallbacks) {
    EXPECT_EQ(&fonts->ForRows(fallback.Rows, fallback.CodePage), fallback.Expected) << fallback.CodePage;
    EXPECT_EQ(fonts->HasFace(fallback.CodePage, fallback.Expected->Height), fallback.Available) << fallback.CodePage;
  }
  for (const int code_page : {850, 857, 865}) {
    for (const int rows : {25, 50}) {
      const VgaFace& face = fonts->ForRows(rows, code_page);
      EXPECT_NE(&face, &fonts->ForRows(rows)) << code_page << " " << rows;
      EXPECT_EQ(face.Height, rows == 25 ? 16 : 8);
    }
  }
}

// Each glyph of a font that names its characters is checked against the code page's table: one found
// elsewhere in the font is taken from there, and one that is nowhere leaves the code page without a
// face, drawn in code page 437.
TEST(CodePageFaces, EachGlyphCheckedAgainstTheCodePagesTable) {
  TempDir dir;
  std::vector<char32_t> codes = CodePage857Codes();
  std::swap(codes[0x8D], codes[0x98]);  // dotless i and dotted capital I in each other's places
  dir.Write("cp857-8x16.psf.gz", FontFile(Psf1FontShowing(16, codes)));
  std::string error;
  std::optional<VgaFace> face = LoadCodePageFace(dir.Path(), 857, 16, error);
  ASSERT_TRUE(face) << error;
  EXPECT_EQ(face->Glyph(0x8D)[0], 0x98);
  EXPECT_EQ(face->Glyph(0x98)[0], 0x8D);
  EXPECT_EQ(face->Glyph(0xD5)[0], 0xD5) << "a byte that the code page leaves unassigned keeps the font's glyph";
  EXPECT_EQ(face->Glyph('A')[5], 'A');

  codes[0x98] = 0x2603;  // the dotless i is nowhere now
  dir.Write("cp857-8x16.psf.gz", FontFile(Psf1FontShowing(16, codes)));
  EXPECT_FALSE(LoadCodePageFace(dir.Path(), 857, 16, error));
  EXPECT_NE(error.find("byte 141"), std::string::npos) << error;
  VgaFonts fonts;
  fonts.Directory = dir.Path();
  fonts.Face16.Height = 16;
  EXPECT_EQ(&fonts.ForRows(25, 857), &fonts.Face16);
  EXPECT_FALSE(LoadCodePageFace(dir.Path(), 857, 8, error)) << "no such file";
  EXPECT_NE(error.find("cp857-8x8.psf.gz"), std::string::npos) << error;
}

TEST(VgaFonts, AMissingFontNamesThePackage) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(LoadVgaFonts(dir.Path(), error));
  EXPECT_NE(error.find("default8x16.psf.gz"), std::string::npos) << error;
  EXPECT_NE(error.find("console-data"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace zarpo
