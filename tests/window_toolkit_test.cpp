// The list toolkit: frames and rules, centring, snapshots, the cursor record, the key-and-mouse
// reader's codes (with the button's settling time) and the upper-casing field editor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen_text.h"
#include "platform/window_toolkit.h"

namespace zarpo {
namespace {

// Runs toolkit calls on a headless screen and compares the resulting cells, cursor, key codes and
// edited text with exact values. One backend fills both of the platform's constructor arguments,
// and the kit works through that platform. The three members must keep this order, because members
// are built in declaration order and each later one needs the one before it. Input tests schedule
// keys on the backend at millisecond times, then make the call that reads them. Cell positions
// start at 1 with the column first, while the string from Row counts from 0, so substr(2, 9)
// begins at column 3.
struct KitRig {
  HeadlessBackend backend;
  Platform platform{backend, backend};
  WindowToolkit kit{platform};
  std::string Row(int row) const { return ScreenRowBytes(platform.Screen(), row); }
  const Cell& At(int column, int row) const { return platform.Screen().At(column, row); }
};

TEST(WindowToolkitDrawing, FrameStylesCornersAndSides) {
  struct Case {
    int Style;
    uint8_t TopLeft, Across, Side, BottomRight;
  };
  // Styles 3 and 4 mix the two before them: 3 takes 205 across from style 2 and 179 at the sides
  // from style 1, and 4 does the reverse. A style such as '*' is itself the character drawn on the
  // whole border.
  const Case cases[] = {
      {0, ' ', ' ', ' ', ' '}, {1, 218, 196, 179, 217}, {2, 201, 205, 186, 188},
      {3, 213, 205, 179, 190}, {4, 214, 196, 186, 189}, {'*', '*', '*', '*', '*'},
  };
  for (const Case& c : cases) {
    // A fresh screen per style keeps one frame's border from satisfying the checks of the next.
    KitRig rig;
    rig.kit.DrawFrame(3, 2, 10, 6, 11, 1, c.Style);
    EXPECT_EQ(rig.At(3, 2).Character, c.TopLeft) << c.Style;
    EXPECT_EQ(rig.At(5, 2).Character, c.Across) << c.Style;
    EXPECT_EQ(rig.At(10, 4).Character, c.Side) << c.Style;
    EXPECT_EQ(rig.At(10, 6).Character, c.BottomRight) << c.Style;
    EXPECT_EQ(rig.At(3, 2).Attribute, 11 + 16 * 1);
    EXPECT_EQ(rig.At(5, 4).Attribute, 7) << "the inside is left alone";
  }
}

TEST(WindowToolkitDrawing, FilledFrameRuleAndCentring) {
  KitRig rig;
  // With 'x' in every cell, a cell that was blanked can be told from one that was never touched.
  rig.platform.FillArea(1, 1, 80, 25, 7, 'x');
  rig.kit.DrawFilledFrame(2, 2, 12, 5, 15, 4, 2);
  EXPECT_EQ(rig.At(5, 3), (Cell{' ', 15 + 64}));
  // The rule covers columns 3 to 11 of row 4, just inside the frame whose right side stands in
  // column 12.
  rig.kit.DrawRule(3, 11, 4, 14, 0, 1);
  EXPECT_EQ(rig.Row(4).substr(2, 9), std::string(9, static_cast<char>(196)));
  EXPECT_EQ(rig.At(12, 4).Character, 186) << "the rule stops at its right end";
  // Centred between 1 and 10: ten columns, "abcd" starts at 1 + (10 - 4) / 2 = 4.
  rig.kit.WriteCenteredBetween(1, 10, 10, 7, 0, "abcd");
  // Only the text's own four cells change; the columns on either side keep their 'x' instead of
  // being padded.
  EXPECT_EQ(rig.Row(10).substr(0, 8), "xxxabcdx");
  rig.kit.WriteCenteredBetween(1, 3, 11, 7, 0, "longer");
  EXPECT_EQ(rig.Row(11).substr(0, 7), "longerx") << "a text that does not fit starts at the left column";
  rig.kit.WriteAt(2, 12, 15 + 128, 1, "B");
  EXPECT_EQ(rig.At(2, 12).Attribute, 15 + 128 + 16) << "128 on the foreground blinks";
}

TEST(WindowToolkitSnapshots, RestoreCellsAndCursorAndNoteAShortage) {
  KitRig rig;
  rig.platform.WriteAt(1, 1, 30, "before");
  rig.kit.PlaceCursor(7, 9);
  rig.kit.SnapshotScreen(3);
  rig.platform.FillArea(1, 1, 80, 25, 7, ' ');
  rig.kit.PlaceCursor(1, 1);
  // Hiding the cursor as well makes the restore bring back its visibility, not just its position.
  rig.kit.HideCursor();
  rig.kit.RestoreSnapshot(3);
  EXPECT_EQ(rig.Row(1).substr(0, 6), "before");
  EXPECT_EQ(rig.At(1, 1).Attribute, 30);
  EXPECT_EQ(rig.platform.Screen().Cursor().Column, 7);
  EXPECT_EQ(rig.platform.Screen().Cursor().Row, 9);
  EXPECT_TRUE(rig.platform.Screen().Cursor().Visible);
  rig.kit.DiscardSnapshot(3);
  EXPECT_FALSE(rig.kit.SnapshotFailed());

  // A snapshot takes 25 rows of 160 bytes, 4000 in all, so a budget of 3999 is one byte short.
  rig.platform.SetMemoryBudget(25 * 160 - 1);
  rig.kit.SnapshotScreen(1);
  EXPECT_TRUE(rig.kit.SnapshotFailed());
  rig.platform.WriteAt(1, 1, 7, "after!");
  rig.kit.RestoreSnapshot(1);
  EXPECT_EQ(rig.Row(1).substr(0, 6), "after!") << "nothing was saved, so nothing is put back";
}

TEST(WindowToolkitSnapshots, SlotsHoldMemoryUntilDiscarded) {
  KitRig rig;
  rig.platform.SetMemoryBudget(2 * 25 * 160);
  rig.kit.SnapshotScreen(1);
  rig.kit.SnapshotScreen(2);
  rig.kit.SnapshotScreen(4);
  EXPECT_TRUE(rig.kit.SnapshotFailed()) << "two screens fill the budget";
  rig.kit.DiscardSnapshot(1);
  // The failed third snapshot holds nothing, so discarding slot 1 frees exactly one screen while
  // slot 2 keeps the other.
  EXPECT_EQ(rig.platform.LargestFreeBlock(), 25u * 160u);
}

TEST(WindowToolkitSnapshotsDeathTest, ASlotOutsideOneToTenIsFatal) {
  KitRig rig;
  // EXPECT_EXIT runs the call in a child process, so the fatal exit does not end the test run. The
  // pattern is matched against the error output, hence the escaped bracket.
  EXPECT_EXIT(rig.kit.SnapshotScreen(11), testing::ExitedWithCode(2), "Fatal Error \\(WinTTT -- ");
}

TEST(WindowToolkitCursor, ReadAndRestoreIncludingHidden) {
  KitRig rig;
  rig.kit.PlaceCursor(12, 20);
  const CursorRecord shown = rig.kit.ReadCursor();
  rig.kit.HideCursor();
  EXPECT_FALSE(rig.platform.Screen().Cursor().Visible);
  // Hidden is recorded in the shape values themselves, so passing them to SetCursorShape is enough
  // to hide the cursor again.
  const CursorRecord hidden = rig.kit.ReadCursor();
  rig.kit.PlaceCursor(1, 1);
  rig.kit.SetCursorShape(shown.ShapeStart, shown.ShapeEnd);
  EXPECT_TRUE(rig.platform.Screen().Cursor().Visible);
  rig.kit.SetCursorShape(hidden.ShapeStart, hidden.ShapeEnd);
  EXPECT_FALSE(rig.platform.Screen().Cursor().Visible) << "a hidden cursor reads back as hidden";
  EXPECT_EQ(shown.Column, 12);
  EXPECT_EQ(shown.Row, 20);
}

TEST(WindowToolkitInput, CodesOfKeysAndMouse) {
  struct Case {
    std::vector<uint16_t> Events;
    uint8_t Code;
    const char* What;
  };
  // Most extended keys give 128 plus their scan code. F11 has scan code 133, and 128 + 133 = 261
  // would not fit in the one-byte result, so it is moved up by 6 instead.
  const Case cases[] = {
      {{'a'}, 'a', "a character as itself"},
      {{130}, 130, "a typed PC character of 128 or more"},
      {{ExtendedKey(Scan::Down)}, 208, "Down: 128 + 80"},
      {{ExtendedKey(Scan::F1)}, 187, "F1: 128 + 59"},
      {{ExtendedKey(Scan::CtrlHome)}, 247, "Ctrl+Home: 128 + 119"},
      {{ExtendedKey(Scan::AltLetter['C' - 'A'])}, 174, "Alt+C: 128 + 46"},
      {{ExtendedKey(Scan::F11)}, 139, "F11: 133 + 6"},
      {{ExtendedKey(1), ExtendedKey(26), ExtendedKey(74), 'x'}, 'x', "other extended keys are passed over"},
      {{KeyCode::WheelUp}, KitCode::MouseUp, "wheel away"},
      {{KeyCode::WheelDown}, KitCode::MouseDown, "wheel towards"},
      {{KeyCode::LeftButton}, KitCode::LeftButton, "left button"},
      {{KeyCode::RightButton}, KitCode::RightButton, "right button"},
      {{MotionCode(0, 2)}, KitCode::MouseDown, "two rows down is more than one"},
      {{MotionCode(0, 1), MotionCode(1, 1)}, KitCode::MouseDown, "motion adds up during a wait"},
      {{MotionCode(0, -2)}, KitCode::MouseUp, "up"},
      {{MotionCode(0, 1), MotionCode(0, -1), 'k'}, 'k', "back where it started: nothing"},
      {{MotionCode(2, 0), MotionCode(2, 0)}, KitCode::MouseRight, "right by more than three"},
      {{MotionCode(3, 0), 'k'}, 'k', "three columns are not more than three"},
      {{MotionCode(-4, 1)}, KitCode::MouseLeft, "left"},
  };
  for (const Case& c : cases) {
    KitRig rig;
    // Sideways motion must exceed this step: 2 + 2 = 4 columns counts, 3 does not.
    rig.kit.MouseColumnStep = 3;
    // Times start at 1 so that motion arrives during the wait; motion from before it would be
    // dropped.
    for (size_t i = 0; i < c.Events.size(); ++i) rig.backend.ScheduleKey(static_cast<int64_t>(i + 1), c.Events[i]);
    // The idle key turns up once nothing is scheduled, so a reader that wrongly skips an event
    // returns '!' and fails the comparison.
    rig.backend.SetKeyWhenIdle('!');
    EXPECT_EQ(rig.kit.ReadKeyOrMouse(), c.Code) << c.What;
  }
}

TEST(WindowToolkitInput, MotionBeforeTheWaitIsForgotten) {
  KitRig rig;
  // Five rows down would read as MouseDown if this motion were counted.
  rig.backend.ScheduleKey(0, MotionCode(0, 5));
  rig.platform.PauseMs(1);  // the motion arrives before the read starts
  rig.backend.ScheduleKey(5, 'z');
  rig.backend.SetKeyWhenIdle('!');
  EXPECT_EQ(rig.kit.ReadKeyOrMouse(), 'z');
}

TEST(WindowToolkitInput, OneClickGivesOneCode) {
  KitRig rig;
  rig.backend.ScheduleKey(0, KeyCode::LeftButton);
  rig.backend.ScheduleKey(100, KeyCode::LeftButton);  // a bounce while the button settles
  rig.backend.ScheduleKey(150, 'q');
  rig.backend.ScheduleKey(300, KeyCode::LeftButton);  // a new click after it settled
  rig.backend.SetKeyWhenIdle('!');
  EXPECT_EQ(rig.kit.ReadKeyOrMouse(), KitCode::LeftButton);
  // The read returns only after 200 ms of settling, which swallows the bounce at 100 but leaves
  // the 'q' from 150 queued.
  EXPECT_EQ(rig.platform.NowMs(), 200);
  EXPECT_EQ(rig.kit.ReadKeyOrMouse(), 'q') << "other keys stay";
  EXPECT_EQ(rig.kit.ReadKeyOrMouse(), KitCode::LeftButton);
  // The idle key shows that the bounce was not kept for later.
  EXPECT_EQ(rig.kit.ReadKeyOrMouse(), '!');
}

TEST(WindowToolkitEditor, EditsUpperCasedAndEndsWithEnterOrEscape) {
  struct Case {
    const char* Initial;
    std::vector<uint16_t> Keys;
    const char* Result;
    uint8_t EndKey;
  };
  const uint16_t left = ExtendedKey(Scan::Left), home = ExtendedKey(Scan::Home), del = ExtendedKey(Scan::Delete),
                 end = ExtendedKey(Scan::End), insert = ExtendedKey(Scan::Insert);
  // Escape and the right button hand back the starting text without upper-casing it, while Enter
  // and the left button accept the edit. The caret starts at the end in insert mode: from "abc",
  // Backspace leaves "ab", Left moves before the b, and 'z' gives "AZB". The Insert key switches
  // to overwriting. The literal "\x82" "E" is split because E would otherwise be read as another
  // hex digit.
  const Case cases[] = {
      {"a", {'r', 't', '.', 'a', 'n', 's', 13}, "ART.ANS", 13},
      {"art", {27}, "art", 27},
      {"art", {'x', KeyCode::RightButton}, "art", 27},
      {"", {'x', KeyCode::LeftButton}, "X", 13},
      {"abc", {8, left, 'z', 13}, "AZB", 13},
      {"abc", {home, del, end, 'q', 13}, "BCQ", 13},
      {"abc", {home, insert, 'x', 'y', 13}, "XYC", 13},
      {"", {130, 'e', 13}, "\x82" "E", 13},
      {"", {ExtendedKey(Scan::F1), KeyCode::WheelDown, 't', 13}, "T", 13},
  };
  for (const Case& c : cases) {
    KitRig rig;
    // No idle key is set here, so each row must itself finish with Enter, Escape or a mouse
    // button.
    for (size_t i = 0; i < c.Keys.size(); ++i) rig.backend.ScheduleKey(static_cast<int64_t>(i), c.Keys[i]);
    EXPECT_EQ(rig.kit.EditUpperLine(5, 3, 20, c.Initial), c.Result) << c.Initial;
    EXPECT_EQ(rig.kit.FieldEndKey, c.EndKey) << c.Initial;
  }
}

TEST(WindowToolkitEditor, ShowsTheFieldAndKeepsToItsWidth) {
  KitRig rig;
  rig.kit.PlaceCursor(40, 20);
  rig.backend.TypeKeys(0, "abcdefg");
  rig.backend.ScheduleKey(1, 13);
  // The starting "x" counts towards the five columns, so only a to d fit and the rest are ignored.
  EXPECT_EQ(rig.kit.EditUpperLine(3, 2, 5, "x"), "XABCD") << "typing stops at the field's width";
  EXPECT_EQ(rig.platform.Screen().Cursor().Column, 40) << "the cursor goes back where it was";

  // A longer starting text is kept whole; the field shows the part around the caret.
  rig.backend.ScheduleKey(10, ExtendedKey(Scan::Home));
  rig.backend.ScheduleKey(11, 13);
  rig.platform.PauseMs(9);
  // The text has 15 characters, so the width of 5 limits typing and display but does not cut what
  // was passed in. Home brings the caret to the front, which is why the first five characters are
  // on show.
  EXPECT_EQ(rig.kit.EditUpperLine(3, 2, 5, "/home/art/*.ans"), "/HOME/ART/*.ANS");
  EXPECT_EQ(rig.Row(2).substr(2, 5), "/HOME");
}

}  // namespace
}  // namespace zarpo
