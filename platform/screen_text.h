#pragma once
// The emulated screen as plain UTF-8 text, for printing a screen without a terminal and for tests.

#include <string>

#include "platform/screen.h"

namespace zarpo {

// One row's glyphs as UTF-8, trailing blanks removed.
std::string ScreenRowText(const ScreenBuffer& screen, int row);
// One row's bytes as they are stored (no glyph translation), all 80 of them.
std::string ScreenRowBytes(const ScreenBuffer& screen, int row);
// Rows first..last, each ended by a line feed.
std::string ScreenText(const ScreenBuffer& screen, int first_row, int last_row);

}  // namespace zarpo
