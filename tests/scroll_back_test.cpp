// Scrolling a shown picture back with the mouse wheel while the viewer waits for a key: the view's
// rows, its limits, the waits it belongs to, and the picture it shows against the one --png writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/screen_view.h"
#include "platform/window/picture_recorder.h"
#include "programs/quick/png_run.h"
#include "programs/quick/quick_viewer.h"
#include "test_support.h"

namespace zarpo {
namespace {

constexpr uint16_t kUp = KeyCode::WheelUp, kDown = KeyCode::WheelDown;

// Lines "line 1" to "line count", each ended by CR LF, in colours that differ from line to line.
std::string NumberedLines(int count) {
  std::string art;
  for (int line = 1; line <= count; ++line) {
    art += "\x1b[" + std::to_string(31 + line % 7) + ";4" + std::to_string(line % 8) + "mline " +
           std::to_string(line) + "\r\n";
  }
  return art;
}

std::string RowText(const ScreenBuffer& screen, int row) { return ScreenRowText(screen, row); }

// The engine on the headless back end, keeping every presented frame.
struct WheelRig : EngineRig {
  std::vector<ScreenBuffer> frames;
  WheelRig() {
    backend.OnPresent = [this](const ScreenBuffer& screen) { frames.push_back(screen); };
  }
  // The frames from the first one whose row holds the text.
  std::vector<ScreenBuffer> FramesFrom(int row, const std::string& text) const {
    for (size_t index = 0; index < frames.size(); ++index) {
      if (RowText(frames[index], row).find(text) != std::string::npos) {
        return {frames.begin() + static_cast<std::ptrdiff_t>(index), frames.end()};
      }
    }
    return {};
  }
};

TEST(ScreenView, RowsOfTheHistoryThenTheScreenAboveTheBottomRowThatStays) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  for (int line = 1; line <= 40; ++line) platform.ConsoleWriteLine("line " + std::to_string(line));
  platform.WriteAt(1, 25, 0x1E, "status");
  platform.MoveCursor(1, 3);
  ASSERT_EQ(platform.History().Size(), 16u) << "40 lines and the row after them: 16 rows scrolled away";
  const ScreenBuffer& screen = platform.Screen();
  const ScreenView live(screen);
  EXPECT_EQ(live.Row(1), &screen.At(1, 1)) << "a view of the rows, not a copy";
  EXPECT_EQ(live.RowsBack(), 0u);

  const ScreenView back(screen, platform.History(), 5);
  EXPECT_EQ(back.Row(1), platform.History().Row(11));
  EXPECT_EQ(ScreenRowText(back.Copy(), 1), "line 12");
  EXPECT_EQ(ScreenRowText(back.Copy(), 6), "line 17") << "the screen's own top row";
  EXPECT_EQ(back.Row(6), &screen.At(1, 1));
  EXPECT_EQ(ScreenRowText(back.Copy(), 24), "line 35");
  EXPECT_EQ(back.Row(25), &screen.At(1, 25)) << "the bottom row stays";
  EXPECT_FALSE(back.Cursor().Visible) << "the cursor is on a row that the view moved";

  const ScreenView top(screen, platform.History(), 1000);
  EXPECT_EQ(top.RowsBack(), 16u) << "no further back than the history reaches";
  EXPECT_EQ(ScreenRowText(top.Copy(), 1), "line 1");
}

TEST(ScreenView, ReachesBackOverTheLastTenThousandRowsOfALongerHistory) {
  ScrollHistory history(kMaxPictureRows);
  CellRow row{};
  for (int taken = 0; taken < 12'000; ++taken) {
    row[0].Character = static_cast<uint8_t>(taken % 251);
    history.Append(row.data());
  }
  const ScreenBuffer screen;
  const ScreenView top(screen, history, 20'000);
  EXPECT_EQ(top.RowsBack(), kViewHistoryRows);
  EXPECT_EQ(top.At(1, 1).Character, 2000 % 251);
}

// The final wait, the question and the countdown, each with the wheel turned while it waits.
TEST(ScrollBack, TheWheelScrollsThreeRowsAStepAtTheFinalWaitAndNeverEndsIt) {
  WheelRig rig;
  int64_t at_ms = 10;
  for (const uint16_t code : {kUp, kUp, kDown, kDown, kDown}) rig.backend.ScheduleKey(at_ms++, code);
  rig.backend.TypeKeys(20, "x");
  EXPECT_EQ(rig.View(NumberedLines(40)), 0);
  EXPECT_EQ(rig.backend.IdleReads(), 0) << "the key ended the wait, not the wheel";
  const std::vector<ScreenBuffer> waiting = rig.FramesFrom(25, "Press any key!");
  ASSERT_GE(waiting.size(), 4u);
  EXPECT_EQ(RowText(waiting[0], 1), "line 17");
  EXPECT_EQ(RowText(waiting[1], 1), "line 14");
  EXPECT_EQ(RowText(waiting[2], 1), "line 11");
  EXPECT_EQ(RowText(waiting[2], 24), "line 34");
  EXPECT_EQ(RowText(waiting[3], 1), "line 14");
  EXPECT_EQ(waiting.back().Cells(), waiting[0].Cells()) << "down to the live screen and no further";
  for (const ScreenBuffer& frame : waiting) {
    EXPECT_EQ(ScreenRowBytes(frame, 25), ScreenRowBytes(waiting[0], 25)) << "the status line stays";
    EXPECT_EQ(frame.At(1, 25).Attribute, 0x1E);
  }
}

TEST(ScrollBack, TheLiveScreenComesBackWhenTheQuestionIsAnswered) {
  WheelRig rig;
  for (const int64_t at_ms : {10, 11, 12}) rig.backend.ScheduleKey(at_ms, kUp);
  rig.backend.TypeKeys(20, "y");
  rig.backend.TypeKeys(30, "x");
  rig.View(NumberedLines(40) + "\x05" + "after\r\n");
  const std::vector<ScreenBuffer> asking = rig.FramesFrom(25, "More? (Y/n)");
  ASSERT_GE(asking.size(), 5u);
  EXPECT_EQ(RowText(asking[0], 1), "line 17");
  EXPECT_EQ(RowText(asking[3], 1), "line 8");
  EXPECT_EQ(RowText(asking[3], 25).substr(0, 11), "More? (Y/n)");
  EXPECT_EQ(asking[4].Cells(), asking[0].Cells()) << "the live screen, before the question is erased";
  EXPECT_EQ(rig.Row(24), "after");
}

TEST(ScrollBack, TheCountdownScrollsAndRunsItsFullTime) {
  WheelRig rig;
  rig.backend.ScheduleKey(500, kUp);
  rig.backend.ScheduleKey(1500, kUp);
  ViewOptions options;
  options.Nonstop = true;
  options.NonstopDelay = 3;
  EXPECT_EQ(rig.View(NumberedLines(40), options), 0);
  EXPECT_EQ(rig.platform.NowMs(), 3 * 990) << "the wheel does not cut the countdown short";
  const std::vector<ScreenBuffer> counting = rig.FramesFrom(25, "PAUSE 3");
  ASSERT_GE(counting.size(), 4u);
  bool scrolled_once = false, scrolled_twice = false;
  for (const ScreenBuffer& frame : counting) {
    EXPECT_NE(RowText(frame, 25).find("PAUSE"), std::string::npos);
    scrolled_once = scrolled_once || RowText(frame, 1) == "line 14";
    scrolled_twice = scrolled_twice || RowText(frame, 1) == "line 11";
  }
  EXPECT_TRUE(scrolled_once && scrolled_twice);
  EXPECT_EQ(RowText(counting.back(), 1), "line 17") << "the live screen after the countdown";
  EXPECT_NE(rig.Row(25).find("PAUSE 0"), std::string::npos);
}

TEST(ScrollBack, TheHistoryIsClearedWhenTheNextFileStarts) {
  WheelRig rig;
  rig.dir.Write("a.ans", NumberedLines(40));
  rig.dir.Write("b.ans", "short");
  rig.backend.TypeKeys(10, "x");
  rig.backend.ScheduleKey(20, kUp);
  rig.backend.TypeKeys(30, "x");
  RunQuickViewer(rig.platform, rig.viewer, {rig.dir.Path() + "*.ans"});
  const std::vector<ScreenBuffer> second = rig.FramesFrom(1, "short");
  ASSERT_FALSE(second.empty());
  for (const ScreenBuffer& frame : second) EXPECT_EQ(RowText(frame, 1).substr(0, 5), "short");
}

// Scrolled back step by step to its top, the view shows the rows that --png writes for the same
// file, in the same order: a dense picture of 120 coloured rows.
TEST(ScrollBack, TheViewShowsThePictureThatPngWrites) {
  std::string art;
  for (int line = 0; line < 120; ++line) {
    for (int column = 0; column < 79; ++column) {
      art += "\x1b[" + std::to_string(30 + (line + column) % 8) + ";" + std::to_string(40 + line % 8) + "m";
      art += static_cast<char>(33 + (line * 7 + column) % 90);
    }
    art += "\r\n";
  }
  TempDir dir;
  const std::string path = dir.Write("tall.ans", art);

  std::vector<CellRow> picture;  // as --png takes it, from its own run of the program
  {
    HeadlessBackend backend;
    Platform platform(backend, backend);
    platform.History().SetLimit(kMaxPictureRows);
    Viewer viewer(platform);
    viewer.SetDisplayHooks({}, [&] {
      const PictureRows rows(platform.History(), platform.Screen());
      for (size_t index = 0; index < rows.Count(); ++index) {
        CellRow row{};
        std::copy_n(rows.Row(index), kScreenColumns, row.begin());
        picture.push_back(row);
      }
    });
    RunQuickViewer(platform, viewer, PictureRunArguments({path}));
  }
  ASSERT_EQ(picture.size(), 120u + 1u) << "120 rows and the status line below them";

  WheelRig rig;
  size_t scrolled = 0;
  rig.viewer.SetDisplayHooks({}, [&] { scrolled = rig.platform.History().Size(); });
  const int steps = 40;  // 96 rows scrolled away: 32 steps reach the top, the rest stay there
  for (int step = 0; step < steps; ++step) rig.backend.ScheduleKey(10 + step, kUp);
  rig.backend.TypeKeys(100, "x");
  RunQuickViewer(rig.platform, rig.viewer, {path});
  ASSERT_EQ(scrolled, 96u);
  const std::vector<ScreenBuffer> waiting = rig.FramesFrom(25, "Press any key!");
  ASSERT_EQ(waiting.size(), 1u + 32u + 1u) << "one frame a step that moved the view, and the live one after";
  for (size_t frame = 0; frame + 1 < waiting.size(); ++frame) {
    const size_t rows_back = std::min(scrolled, frame * kScrollBackStepRows);
    for (int row = 1; row < 25; ++row) {
      const CellRow& expected = picture[scrolled - rows_back + static_cast<size_t>(row - 1)];
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), &waiting[frame].At(1, row)))
          << "frame " << frame << " row " << row;
    }
  }
}

// A display that shows a part of the screen: a band that can move one row up and, from there, back
// down, and columns that can move to the right. Every move and every showing is logged.
struct PartShowingBackend : HeadlessBackend {
  int band_row = 2;  // 1 or 2
  int first_column = 1;
  bool looking = false;
  std::vector<std::string> log;
  bool LookAround(int rows, int columns) override {
    const int row = std::clamp(band_row + rows, 1, 2);
    const int column = std::clamp(first_column + columns, 1, 21);
    if (row == band_row && column == first_column) return false;
    band_row = row;
    first_column = column;
    looking = true;
    log.push_back("look " + std::to_string(band_row) + "," + std::to_string(first_column));
    return true;
  }
  bool StopLookingAround() override {
    const bool moved = looking && (band_row != 2 || first_column != 1);
    band_row = 2;
    first_column = 1;
    looking = false;
    log.push_back("stop");
    return moved;
  }
  void Present(const ScreenView& view) override {
    log.push_back("show " + std::to_string(view.RowsBack()));
    HeadlessBackend::Present(view);
  }
};

TEST(ScrollBack, APartShownMovesOverTheScreenBeforeTheHistoryAndBackAfterIt) {
  PartShowingBackend backend;
  Platform platform(backend, backend);
  for (int line = 1; line <= 40; ++line) platform.ConsoleWriteLine("line " + std::to_string(line));
  int at_ms = 0;
  for (const uint16_t code : {kUp, kUp, kDown, kDown, kDown, KeyCode::WheelRight, KeyCode::WheelLeft,
                              KeyCode::WheelLeft, KeyCode::WheelRight}) {
    backend.ScheduleKey(++at_ms, code);
  }
  backend.TypeKeys(++at_ms, "x");
  platform.BeginScrollBack();
  EXPECT_EQ(platform.ReadKeyChar(), 'x') << "the wheel never ends the wait";
  backend.log.push_back("read");
  platform.EndScrollBack();
  const std::vector<std::string> expected = {
      "show 0",
      "look 1,1", "show 0",  // up: the screen's own row first
      "show 3",              // then the history
      "show 0",              // back down through it
      "look 2,1", "show 0",  // then over the screen's rows
      // one more step down: there is nothing further
      "look 2,9", "show 0",  // the sideways wheel: 8 columns
      "look 2,1", "show 0",
      // and not left of the first column
      "look 2,9", "show 0",
      "read", "stop", "show 0"};  // the part that follows the focus comes back at once
  EXPECT_EQ(backend.log, expected);
}

}  // namespace
}  // namespace zarpo
