#pragma once
// The PC character set (code page 437): glyphs of the screen's bytes, and names turned into screen text.

#include <cstdint>
#include <string>
#include <string_view>

namespace zarpo {

// The Unicode glyph that shows a screen byte (0 and 255 show as a blank).
char32_t GlyphOf(uint8_t byte);

// Decodes one UTF-8 character at text[i] (i < text.size()); returns its length, 0 when the bytes there
// are not valid UTF-8 (overlong forms, surrogates and code points past U+10FFFF included).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& code);

// Walks UTF-8 text, calling take(code, bytes) for each character with the bytes that hold it; a byte
// that does not begin a valid character comes alone with the code kNotUtf8.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
template <typename Take>
void ForEachUtf8(std::string_view text, Take take) {
  for (size_t i = 0; i < text.size();) {
    char32_t code = 0;
    size_t length = DecodeUtf8(text, i, code);
    if (length == 0) {
      code = kNotUtf8;
      length = 1;
    }
    take(code, text.substr(i, length));
    i += length;
  }
}

// Appends one code point to out as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// A file name or argument (bytes, normally UTF-8) as PC screen text: characters that the PC character
// set has become their byte, everything else (invalid UTF-8, control characters, other characters)
// becomes "?".
std::string ToScreenText(std::string_view name);

// PC screen text (code page 437 bytes) as UTF-8 for a terminal's normal output: each byte as its
// glyph, control bytes (0-31 and 127) as "?", so that no text can act on the terminal.
std::string PrintableText(std::string_view screen_text);

}  // namespace zarpo
