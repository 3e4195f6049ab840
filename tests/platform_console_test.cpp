// The console and toolkit operations on the emulated screen, and the one keyboard that the console's
// character reads and the key object's codes share.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen_text.h"

namespace zarpo {
namespace {

// Each test builds its own rig, so no screen, key queue or clock state carries from one case to
// the next. The same headless backend fills both constructor arguments of the platform. Tests act
// through the platform, then check its emulated screen or what the backend recorded: bells, tones,
// frames and elapsed time. The backend must stay declared before the platform, because members are
// constructed in declaration order and the platform is built from it.
struct ConsoleRig {
  HeadlessBackend backend;
  Platform platform{backend, backend};
  std::string Row(int row) const { return ScreenRowText(platform.Screen(), row); }
};

TEST(Console, GlyphInLastColumnMovesToNextRowAndScrollsAtBottom) {
  ConsoleRig rig;
  // Writing at the bottom right corner wraps to row 26, which scrolls the screen, so the X ends up
  // in row 24.
  rig.platform.MoveCursor(80, 25);
  rig.platform.ConsoleWrite('X');
  EXPECT_EQ(rig.platform.CursorColumn(), 1);
  EXPECT_EQ(rig.platform.CursorRow(), 25);
  EXPECT_EQ(rig.platform.Screen().At(80, 24).Character, 'X');
}

TEST(Console, ControlBytesInsideAWindow) {
  ConsoleRig rig;
  // Cursor positions are relative to the window: its (1, 1) is screen column 11, row 5.
  rig.platform.SetTextWindow(11, 5, 20, 7);
  EXPECT_EQ(rig.platform.CursorColumn(), 1);
  rig.platform.SetBackground(4);
  // Backspace only moves left, so Z overwrites c; carriage return lets Y overwrite a; line feed
  // keeps column 2.
  rig.platform.ConsoleWrite("abc\x08Z\rY\n\x07");
  EXPECT_EQ(rig.Row(5), std::string(10, ' ') + "YbZ");
  EXPECT_EQ(rig.platform.CursorColumn(), 2);
  EXPECT_EQ(rig.platform.CursorRow(), 2);
  EXPECT_EQ(rig.backend.BellTimesUs().size(), 1u);
  // From window row 2 the first line feed reaches row 3 and the second scrolls once, pushing YbZ
  // out.
  rig.platform.ConsoleWrite("\r\n\n");  // down past the window's bottom scrolls only the window
  EXPECT_EQ(rig.Row(4), "");
  EXPECT_EQ(rig.Row(5), "");
  EXPECT_EQ(rig.platform.Screen().At(11, 7).Attribute, 0x47) << "new bottom row in the current attribute";
  // Column 11 exists on the screen, but this window is only 10 wide.
  rig.platform.MoveCursor(11, 1);  // outside the window: ignored
  EXPECT_EQ(rig.platform.CursorColumn(), 1);
  EXPECT_EQ(rig.platform.CursorRow(), 3);
}

TEST(Console, ColoursFromForegroundAndBackground) {
  ConsoleRig rig;
  rig.platform.SetForeground(14 + 16);
  // 9 keeps its low three bits, giving 1, or 0x10 in the attribute.
  rig.platform.SetBackground(9);
  EXPECT_EQ(rig.platform.TextAttribute(), 0x80 | 0x10 | 14) << "16 and above blinks; background low bits";
  rig.platform.SetForeground(3);
  EXPECT_EQ(rig.platform.TextAttribute(), 0x10 | 3);
}

TEST(Toolkit, WritesDoNotMoveTheCursorAndClipAtTheScreenEnd) {
  ConsoleRig rig;
  rig.platform.MoveCursor(5, 5);
  // Tildes switch attributes and take no cell: b gets 0x1F, the text outside them 0x1E.
  rig.platform.WriteHighlighted(1, 2, 0x1F, 0x1E, "a~b~c");
  rig.platform.WriteCentered(3, 7, "mid");
  rig.platform.WriteAt(79, 25, 7, "xyz");
  // Clipped to columns 70-80 and rows 24-25, the fill also covers the text just written there.
  rig.platform.FillArea(70, 24, 90, 30, 0x20, '#');
  EXPECT_EQ(rig.Row(2), "abc");
  EXPECT_EQ(rig.platform.Screen().At(2, 2).Attribute, 0x1F);
  EXPECT_EQ(rig.platform.Screen().At(3, 2).Attribute, 0x1E);
  EXPECT_EQ(rig.Row(3), std::string(38, ' ') + "mid");
  EXPECT_EQ(rig.platform.Screen().At(80, 25).Character, '#');
  EXPECT_EQ(rig.platform.CursorColumn(), 5);
  EXPECT_EQ(rig.platform.CursorRow(), 5);
}

TEST(Toolkit, DoubleBoxAndScreenCopy) {
  ConsoleRig rig;
  ScreenCopy copy;
  rig.platform.MoveCursor(3, 4);
  rig.platform.SaveScreen(copy);
  rig.platform.DrawBox(5, 6, 75, 13, 27, 2);
  EXPECT_EQ(rig.platform.Screen().At(5, 6).Character, 201);
  EXPECT_EQ(rig.platform.Screen().At(40, 6).Character, 205);
  EXPECT_EQ(rig.platform.Screen().At(75, 13).Character, 188);
  EXPECT_EQ(rig.platform.Screen().At(5, 10).Character, 186);
  rig.platform.CursorOff();
  rig.platform.MoveCursor(1, 1);
  rig.platform.RestoreScreen(copy);
  EXPECT_EQ(rig.platform.Screen().Cells(), copy.Saved.Cells());
  EXPECT_EQ(rig.platform.Screen().Cursor(), copy.Saved.Cursor());
  EXPECT_EQ(PadToWidth("abcdef", 4, ' '), "abcd");
  EXPECT_EQ(PadToWidth("ab", 4, '.'), "ab..");
}

TEST(Keyboard, ExtendedKeysReadAsZeroThenScanCodeAndBothServicesShareTheQueue) {
  ConsoleRig rig;
  rig.backend.ScheduleKey(0, ExtendedKey(Scan::F1));
  rig.backend.ScheduleKey(0, 'a');
  rig.backend.ScheduleKey(0, KeyCode::RightButton);
  rig.backend.ScheduleKey(0, 'b');
  EXPECT_TRUE(rig.platform.KeyWaiting());
  // The zero leaves the scan code pending, yet the next event read returns the full key.
  EXPECT_EQ(rig.platform.ReadKeyChar(), 0);
  EXPECT_TRUE(rig.platform.KeyEventWaiting());
  EXPECT_EQ(rig.platform.ReadKeyEvent(), ExtendedKey(Scan::F1)) << "the half-read key, whole";
  EXPECT_EQ(rig.platform.ReadKeyEvent(), 'a');
  EXPECT_EQ(rig.platform.ReadKeyChar(), 'b') << "the console passes over mouse buttons";
  rig.backend.ScheduleKey(5, 'c');
  // Flushing drops only keys already due, so c, due at 5 ms, survives until the second flush.
  rig.platform.FlushKeys();
  EXPECT_FALSE(rig.platform.KeyWaiting()) << "not yet due";
  rig.platform.PauseMs(10);
  EXPECT_TRUE(rig.platform.KeyEventWaiting());
  rig.platform.FlushKeys();
  EXPECT_FALSE(rig.platform.KeyEventWaiting());
}

TEST(Keyboard, BlockingReadWaitsForTheNextScriptedKey) {
  ConsoleRig rig;
  rig.backend.ScheduleKey(1500, 'k');
  // The blocking read advances the emulated clock to the key's due time.
  EXPECT_EQ(rig.platform.ReadKeyChar(), 'k');
  EXPECT_EQ(rig.backend.NowUs(), 1'500'000);
  EXPECT_EQ(rig.platform.ReadKeyChar(), 27) << "the idle key once the script is done";
  EXPECT_EQ(rig.backend.IdleReads(), 1);
}

TEST(Clock, WaitsKeepToTheirTotalAndTonesBelow19HzAreIgnored) {
  ConsoleRig rig;
  for (int i = 0; i < 100; ++i) rig.platform.PauseMs(7);
  EXPECT_EQ(rig.backend.NowUs(), 700'000);
  rig.platform.StartTone(18);
  rig.platform.StartTone(19);
  rig.platform.StopTone();
  // 18 Hz leaves no record, while stopping is recorded as 0 Hz.
  ASSERT_EQ(rig.backend.Tones().size(), 2u);
  EXPECT_EQ(rig.backend.Tones()[0].Hertz, 19u);
  EXPECT_EQ(rig.backend.Tones()[1].Hertz, 0u);
}

TEST(Screen, PresentedBeforeWaitsOnlyWhenChanged) {
  ConsoleRig rig;
  rig.platform.ConsoleWrite('a');
  rig.platform.PauseMs(1);
  // Nothing changed since the last pause, so no second frame is presented.
  rig.platform.PauseMs(1);
  EXPECT_EQ(rig.backend.Frames(), 1);
  rig.platform.ConsoleWrite('b');
  rig.platform.PauseMs(1);
  EXPECT_EQ(rig.backend.Frames(), 2);
}

}  // namespace
}  // namespace zarpo
