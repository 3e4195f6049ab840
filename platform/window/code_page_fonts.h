#pragma once
// The upper halves (bytes 128-255) of the DOS code pages whose console fonts come without a Unicode
// table: which character each glyph of such a font shows. The lower halves of all DOS code pages are
// the same as code page 437's.

#include <cstdint>

namespace zarpo {

using CodePageCharacter = char32_t (*)(uint8_t byte);  // for bytes 128-255

char32_t CodePage850Character(uint8_t byte);  // Multilingual (Latin I)
char32_t CodePage857Character(uint8_t byte);  // Turkish; 0 for the three bytes it leaves unassigned
char32_t CodePage865Character(uint8_t byte);  // Nordic
char32_t CodePage866Character(uint8_t byte);  // Cyrillic (Russian)

// The table of a code page other than 437 that console fonts exist for; nullptr for any other.
CodePageCharacter CodePageTable(int code_page);

}  // namespace zarpo
