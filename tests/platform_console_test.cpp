#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"

namespace zarpo {
namespace {

TEST(Console, GlyphInLastColumnMovesToNextRowAndScrollsAtBottom) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  platform.MoveCursor(80, 25);
  platform.ConsoleWrite('X');
  EXPECT_EQ(platform.CursorColumn(), 1);
  EXPECT_EQ(platform.CursorRow(), 25);
  EXPECT_EQ(platform.Screen().At(80, 24).Character, 'X');
}

}  // namespace
}  // namespace zarpo
