#pragma once
// The end-to-end references print an emulated screen one line a row: its 80 glyphs in UTF-8, a tab,
// and its 80 attributes as two hexadecimal digits each.

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/screen.h"

inline void PrintScreenRows(const zarpo::ScreenBuffer& screen) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::string line;
    for (int column = 1; column <= zarpo::kScreenColumns; ++column) {
      zarpo::AppendUtf8(line, zarpo::GlyphOf(screen.At(column, row).Character));
    }
    line += '\t';
    for (int column = 1; column <= zarpo::kScreenColumns; ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", screen.At(column, row).Attribute);
      line += hex;
    }
    std::printf("%s\n", line.c_str());
  }
}
