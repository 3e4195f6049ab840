/*
 * Turns the bytes of a console font file into a PsfFont. ReadPossiblyGzippedFile fills a byte
 * vector, and ParsePsf picks the PSF1 or PSF2 parser by the magic at its start. Each parser checks
 * the header before anything else, because TakeBitmaps and the table readers size their work by
 * the font's fields. The Unicode table is read last, since it begins right after the bitmaps. A
 * failure returns no font and puts the reason in error.
 */
#include "platform/window/psf_font.h"

#include <cerrno>
#include <cstring>

#include "platform/window/picture_libraries.h"

namespace zarpo {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr size_t kPsf1HeaderBytes = 4;
constexpr size_t kPsf2HeaderBytes = 32;
constexpr uint8_t kPsf1Has512Glyphs = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint8_t kPsf1HasSequences = 0x04;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint16_t kPsf1SequenceStart = 0xFFFE, kPsf1GlyphEnd = 0xFFFF;
constexpr uint8_t kPsf2SequenceStart = 0xFE, kPsf2GlyphEnd = 0xFF;
// With kMostGlyphs this bounds the bitmaps: a row takes at most 8 bytes, a glyph 64 * 8 = 512, and
// 65536 glyphs 33,554,432 bytes, so the products in TakeBitmaps cannot overflow.
constexpr int kLargestDimension = 64;
constexpr uint32_t kMostGlyphs = 65536;

uint32_t LittleEndian32(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> magic) {
  // The size is tested first, so memcmp does not read past the end of a file shorter than the
  // magic.
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

bool TakeBitmaps(std::span<const uint8_t> bytes, size_t offset, PsfFont& font, std::string& error) {
  const size_t glyph_bytes = static_cast<size_t>(font.Height * font.BytesPerRow);
  const size_t total = glyph_bytes * static_cast<size_t>(font.GlyphCount);
  // The offset is compared before the subtraction, which would otherwise wrap round to a huge
  // number and let a truncated file through. Bytes beyond the bitmaps are accepted, as the Unicode
  // table may stand there.
  if (offset > bytes.size() || bytes.size() - offset < total) {
    error = "the font file is truncated";
    return false;
  }
  font.Bitmaps.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset + total));
  return true;
}

// PSF1 table: per glyph 16-bit characters, then optional sequences (each after 0xFFFE), ended by 0xFFFF.
bool TakePsf1Table(std::span<const uint8_t> bytes, size_t offset, PsfFont& font, std::string& error) {
  font.Codes.assign(static_cast<size_t>(font.GlyphCount), {});
  for (auto& codes : font.Codes) {
    bool in_sequence = false;
    for (;;) {
      if (offset + 2 > bytes.size()) {
        error = "the font's Unicode table is truncated";
        return false;
      }
      const uint16_t value = static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
      offset += 2;
      if (value == kPsf1GlyphEnd) break;
      // Once a sequence begins, the rest of the glyph's entry is read but not stored: 0041 FFFE
      // 0065 0301 FFFF leaves only 0x41 in the list.
      if (value == kPsf1SequenceStart) in_sequence = true;
      else if (!in_sequence) codes.push_back(value);
    }
  }
  return true;
}

// Decodes one UTF-8 character at offset; nothing when the bytes are not UTF-8.
std::optional<char32_t> DecodeUtf8(std::span<const uint8_t> bytes, size_t& offset) {
  // The caller must have checked that offset lies inside bytes. On failure offset stays where it
  // was.
  const uint8_t lead = bytes[offset];
  const int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                     : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || offset + static_cast<size_t>(length) > bytes.size()) return std::nullopt;
  // The mask keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3
  // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) {
    const uint8_t next = bytes[offset + static_cast<size_t>(i)];
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = code << 6 | (next & 0x3F);
  }
  offset += static_cast<size_t>(length);
  return code;
}

// PSF2 table: per glyph UTF-8 characters, then optional sequences (each after 0xFE), ended by 0xFF.
bool TakePsf2Table(std::span<const uint8_t> bytes, size_t offset, PsfFont& font, std::string& error) {
  font.Codes.assign(static_cast<size_t>(font.GlyphCount), {});
  for (auto& codes : font.Codes) {
    bool in_sequence = false;
    for (;;) {
      if (offset >= bytes.size()) {
        error = "the font's Unicode table is truncated";
        return false;
      }
      // Both markers must be tested before decoding: 0xFE and 0xFF cannot begin a UTF-8 character,
      // so DecodeUtf8 would refuse them.
      if (bytes[offset] == kPsf2GlyphEnd) {
        ++offset;
        break;
      }
      if (bytes[offset] == kPsf2SequenceStart) {
        in_sequence = true;
        ++offset;
        continue;
      }
      const std::optional<char32_t> code = DecodeUtf8(bytes, offset);
      if (!code) {
        error = "the font's Unicode table is not UTF-8";
        return false;
      }
      if (!in_sequence) codes.push_back(*code);
    }
  }
  return true;
}

std::optional<PsfFont> ParsePsf1(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() < kPsf1HeaderBytes) {
    error = "the font file is truncated";
    return std::nullopt;
  }
  const uint8_t mode = bytes[2];
  PsfFont font;
  // A PSF1 header holds no width. Glyphs are 8 pixels wide, one byte a row, so the height is also
  // the glyph's size in bytes.
  font.Width = 8;
  font.BytesPerRow = 1;
  font.Height = bytes[3];
  font.GlyphCount = (mode & kPsf1Has512Glyphs) != 0 ? 512 : 256;
  if (font.Height == 0 || font.Height > kLargestDimension) {
    error = "the font's glyph height makes no sense";
    return std::nullopt;
  }
  if (!TakeBitmaps(bytes, kPsf1HeaderBytes, font, error)) return std::nullopt;
  // Either bit announces a table, and the same reader serves both. With 256 glyphs of 16 rows the
  // table starts at 4 + 4096 = 4100.
  if ((mode & (kPsf1HasTable | kPsf1HasSequences)) != 0 &&
      !TakePsf1Table(bytes, kPsf1HeaderBytes + font.Bitmaps.size(), font, error)) {
    return std::nullopt;
  }
  return font;
}

std::optional<PsfFont> ParsePsf2(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() < kPsf2HeaderBytes) {
    error = "the font file is truncated";
    return std::nullopt;
  }
  const uint32_t header_bytes = LittleEndian32(bytes, 8);
  const uint32_t flags = LittleEndian32(bytes, 12);
  const uint32_t glyph_count = LittleEndian32(bytes, 16);
  const uint32_t glyph_bytes = LittleEndian32(bytes, 20);
  const uint32_t height = LittleEndian32(bytes, 24);
  const uint32_t width = LittleEndian32(bytes, 28);
  // Width and height are limited before the product is formed, so it stays small. The stored glyph
  // size must match rows padded to whole bytes: 9 by 16 pixels needs 16 * 2 = 32.
  if (width == 0 || width > kLargestDimension || height == 0 || height > kLargestDimension ||
      glyph_count == 0 || glyph_count > kMostGlyphs || header_bytes < kPsf2HeaderBytes ||
      glyph_bytes != height * ((width + 7) / 8)) {
    error = "the font's header makes no sense";
    return std::nullopt;
  }
  PsfFont font;
  font.Width = static_cast<int>(width);
  font.Height = static_cast<int>(height);
  font.BytesPerRow = static_cast<int>((width + 7) / 8);
  font.GlyphCount = static_cast<int>(glyph_count);
  // The bitmaps start where the header says it ends, so a header longer than 32 bytes is skipped
  // whole.
  if (!TakeBitmaps(bytes, header_bytes, font, error)) return std::nullopt;
  if ((flags & kPsf2HasTable) != 0 &&
      !TakePsf2Table(bytes, header_bytes + font.Bitmaps.size(), font, error)) {
    return std::nullopt;
  }
  return font;
}

}  // namespace

std::optional<PsfFont> ParsePsf(std::span<const uint8_t> bytes, std::string& error) {
  if (StartsWith(bytes, kPsf2Magic)) return ParsePsf2(bytes, error);
  if (StartsWith(bytes, kPsf1Magic)) return ParsePsf1(bytes, error);
  error = "not a PSF font";
  return std::nullopt;
}

bool ReadPossiblyGzippedFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  ZlibFunctions zlib;
  if (!zlib.Load(error)) return false;
  gzFile file = zlib.Open(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno != 0 ? errno : ENOENT);
    return false;
  }
  // Cleared only once the file is open. A read that fails later leaves the part unpacked so far in
  // bytes.
  bytes.clear();
  uint8_t chunk[16384];
  for (;;) {
    const int read = zlib.Read(file, chunk, sizeof chunk);
    if (read < 0) {
      int code = 0;
      const char* message = zlib.Error(file, &code);
      // zlib's message belongs to the open file, so it is copied into error before Close. Z_ERRNO
      // means that the reason is in errno instead.
      error = code == Z_ERRNO ? std::strerror(errno) : message;
      zlib.Close(file);
      return false;
    }
    if (read == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  zlib.Close(file);
  return true;
}

}  // namespace zarpo
