#pragma once
// The upper halves (bytes 128-255) of the DOS code pages whose console fonts come without a Unicode
// table: which character each glyph of such a font shows. The lower halves of all DOS code pages are
// the same as code page 437's.

#include <cstdint>

namespace zarpo {

using CodePageCharacter = char32_t (*)(uint8_t byte);  // for bytes 128-255

char32_t CodePage850Character(uint8_t byte);  // Multilingual (Latin I)
char32_t CodePage865Character(uint8_t byte);  // Nordic

}  // namespace zarpo
