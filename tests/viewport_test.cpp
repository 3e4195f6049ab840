#include "platform/terminal/viewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarpo {
namespace {

// The screen rows that the terminal's lines show, top to bottom.
std::vector<int> ShownRows(const Viewport& viewport) {
  std::vector<int> rows;
  for (int line = 1; line <= viewport.Lines(); ++line) rows.push_back(viewport.ScreenRowOn(line));
  return rows;
}

Viewport Fitted(int lines, int columns, int screen_rows = 25, int screen_columns = 80) {
  Viewport viewport;
  viewport.Fit(lines, columns, screen_rows, screen_columns);
  return viewport;
}

TEST(Viewport, AWholeScreenShowsAsItIsAndASmallTerminalKeepsTheBottomRowOnItsLastLine) {
  const Viewport large = Fitted(30, 100);
  EXPECT_FALSE(large.RowsHidden() || large.ColumnsHidden());
  EXPECT_EQ(large.Lines(), 25);
  EXPECT_EQ(large.Width(), 80);
  EXPECT_EQ(large.ScreenRowOn(25), 25);

  const Viewport small = Fitted(5, 40);
  EXPECT_EQ(ShownRows(small), (std::vector<int>{1, 2, 3, 4, 25}));
  EXPECT_EQ(small.Width(), 40);
  int column = 0, line = 0;
  ASSERT_TRUE(small.Place(40, 25, column, line));
  EXPECT_EQ(line, 5);
  EXPECT_EQ(column, 40);
  EXPECT_FALSE(small.Place(41, 1, column, line)) << "a hidden column";
  EXPECT_FALSE(small.Place(1, 5, column, line)) << "a hidden row";
}

TEST(Viewport, TheBandMovesTheLeastThatShowsTheFocusAndNeverForTheBottomRow) {
  Viewport viewport = Fitted(10, 80);  // a band of 9 rows over 24
  struct Step {
    int Row;
    int Top;  // the band's first row afterwards
  };
  const std::vector<Step> steps = {
      {5, 1},    // inside: nothing moves
      {9, 1},
      {10, 2},   // one row below: one row
      {24, 16},  // the last row above the bottom one
      {25, 16},  // the bottom row always shows
      {18, 16},
      {3, 3},    // above: down to it
  };
  for (const Step& step : steps) {
    viewport.Follow(1, step.Row);
    EXPECT_EQ(viewport.BandTop(), step.Top) << "focus on row " << step.Row;
  }
  viewport.Home();
  EXPECT_EQ(viewport.BandTop(), 1);
}

TEST(Viewport, ColumnsFollowInStepsOfAQuarterOfTheTerminalsWidth) {
  Viewport viewport = Fitted(25, 40);  // a quarter: 10 columns
  struct Step {
    int Column;
    int Left;
  };
  const std::vector<Step> steps = {
      {40, 1}, {41, 11},  // one past the edge: a quarter
      {50, 11}, {71, 32}, // further: as far as it takes
      {80, 41},           // never past the last column
      {40, 31}, {1, 1},
  };
  for (const Step& step : steps) {
    viewport.Follow(step.Column, 25);
    EXPECT_EQ(viewport.FirstColumn(), step.Left) << "focus on column " << step.Column;
  }
}

TEST(Viewport, LookingAroundMovesAsFarAsTheScreenGoesAndComesBackToTheFocus) {
  Viewport viewport = Fitted(24, 60);
  viewport.Follow(80, 24);
  ASSERT_EQ(viewport.BandTop(), 2);
  ASSERT_EQ(viewport.FirstColumn(), 21);
  EXPECT_TRUE(viewport.Look(-3, 0)) << "one row of the three is there";
  EXPECT_EQ(viewport.BandTop(), 1);
  EXPECT_FALSE(viewport.Look(-3, 0)) << "the top: the history is next";
  EXPECT_TRUE(viewport.Look(0, -8));
  EXPECT_EQ(viewport.FirstColumn(), 13);
  viewport.Follow(1, 24);  // the focus does not move what the user looks at
  EXPECT_EQ(viewport.BandTop(), 1);
  EXPECT_TRUE(viewport.StopLooking());
  EXPECT_EQ(viewport.BandTop(), 2);
  EXPECT_EQ(viewport.FirstColumn(), 1);
  EXPECT_FALSE(viewport.Look(3, 0)) << "from the part that follows the focus, the lowest band already";
}

TEST(Viewport, AResizeKeepsTheBandWhereItFits) {
  Viewport viewport = Fitted(10, 80, 50);
  viewport.Follow(1, 45);
  ASSERT_EQ(viewport.BandTop(), 37);
  viewport.Fit(30, 80, 50, 80);
  EXPECT_EQ(viewport.BandTop(), 21) << "the lowest band of 29 rows";
  viewport.Fit(50, 80, 50, 80);
  EXPECT_FALSE(viewport.RowsHidden());
  EXPECT_EQ(viewport.ScreenRowOn(1), 1);
}

}  // namespace
}  // namespace zarpo
