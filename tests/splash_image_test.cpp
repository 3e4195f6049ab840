// The list viewer's splash assets as the program copies and writes them: a full 80 x 25 screen image
// whose left edge and bottom rows are blank for the pick list and the key panel, and a nine-line
// monochrome logo of even width.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "programs/list/splash_image.h"

namespace zarpo {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

uint8_t CharacterAt(int column, int row) { return SplashImage()[((row - 1) * kColumns + column - 1) * 2]; }
uint8_t AttributeAt(int column, int row) {
  return SplashImage()[((row - 1) * kColumns + column - 1) * 2 + 1];
}

std::string RowText(int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(CharacterAt(column, row));
  return text;
}

TEST(SplashImage, FillsTheScreenAndLeavesTheListAndKeyPanelPlacesBlank) {
  ASSERT_EQ(SplashImage().size(), 4000u);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const bool drawing = column >= 16 && column <= 79 && row <= 19;
      if (drawing) continue;
      EXPECT_EQ(CharacterAt(column, row), ' ') << "column " << column << ", row " << row;
      EXPECT_EQ(AttributeAt(column, row), 15) << "column " << column << ", row " << row;
    }
  }
}

TEST(SplashImage, DrawsTheLetteringAndTheCharitysName) {
  int coloured_blocks = 0;
  for (int row = 1; row <= 19; ++row) {
    for (int column = 16; column <= 79; ++column) {
      const uint8_t character = CharacterAt(column, row);
      if ((character == 0xDB || character == 0xDC || character == 0xDF) && (AttributeAt(column, row) & 0x0F) != 0)
        ++coloured_blocks;
    }
  }
  EXPECT_GT(coloured_blocks, 200) << "the block lettering";
  bool named = false;
  for (int row = 1; row <= 19; ++row) named = named || RowText(row).find("The KELVORA Project") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(MonochromeLogo, NineLinesOf39CharactersWithClosedHighlights) {
  ASSERT_EQ(kMonochromeLogo.size(), 9u);
  for (std::string_view line : kMonochromeLogo) {
    const auto marks = std::count(line.begin(), line.end(), '~');
    EXPECT_EQ(line.size() - static_cast<size_t>(marks), 39u) << line;
    EXPECT_EQ(marks % 2, 0) << "a highlight left open: " << line;
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return static_cast<uint8_t>(c) < 32; }))
        << "a control byte: " << line;
  }
  const bool lettered = std::any_of(kMonochromeLogo.begin(), kMonochromeLogo.end(), [](std::string_view line) {
    return line.find('\xCD') != std::string_view::npos;  // a double horizontal line
  });
  EXPECT_TRUE(lettered);
}

}  // namespace
}  // namespace zarpo
