#pragma once
// The upper halves (bytes 128-255) of the DOS code pages whose console fonts come without a Unicode
// table: which character each glyph of such a font shows. The lower halves of all DOS code pages are
// the same as code page 437's.

#include <array>

namespace zarpo {

using CodePageUpperHalf = std::array<char32_t, 128>;

extern const CodePageUpperHalf kCodePage850Upper;
extern const CodePageUpperHalf kCodePage865Upper;

}  // namespace zarpo
