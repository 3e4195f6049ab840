#pragma once
// What a terminal smaller than the emulated screen shows of it. The terminal's last line always shows
// the screen's bottom row, where every prompt and status line is; the lines above show a band of
// consecutive screen rows above that row; band and bottom line show the same columns. The band and
// the columns follow the focus: they move only when it leaves them, and then the least that brings it
// back (columns in steps of at least a quarter of the terminal's width). At the viewer's waits the
// user may look around; the part that follows the focus comes back when that ends.
//
// A terminal at least as large as the screen shows it whole from its top left corner.

namespace zarpo {

// The smallest terminal a run starts in, and draws in.
constexpr int kLeastTerminalColumns = 20;
constexpr int kLeastTerminalLines = 5;

class Viewport {
 public:
  // The terminal's lines and columns and the screen's rows and columns. The band and the columns stay
  // where they are as far as they still fit.
  void Fit(int terminal_lines, int terminal_columns, int screen_rows, int screen_columns);
  // Moves the band and the columns the least that shows the focus cell; a focus on the bottom row
  // leaves the band where it is.
  void Follow(int column, int row);
  // A cleared screen: the top rows and the first columns.
  void Home();

  // Looking around: moves what is shown by rows (down when positive) and columns (right when
  // positive) as far as the screen goes; true when anything moved.
  bool Look(int rows, int columns);
  // Back to the part that follows the focus; true when that is another part than the one shown.
  bool StopLooking();
  bool Looking() const { return looking_; }

  // The terminal lines and columns that show the screen (never more than the screen has).
  int Lines() const { return terminal_lines_ < screen_rows_ ? terminal_lines_ : screen_rows_; }
  int Width() const { return terminal_columns_ < screen_columns_ ? terminal_columns_ : screen_columns_; }
  // The screen row that terminal line 1..Lines() shows, and the screen column of terminal column 1.
  int ScreenRowOn(int line) const;
  int FirstColumn() const { return looking_ ? look_left_ : left_; }
  // The band's rows (all rows but the bottom one when the whole screen is shown).
  int BandTop() const { return looking_ ? look_top_ : top_; }
  int BandRows() const { return RowsHidden() ? terminal_lines_ - 1 : screen_rows_; }
  bool RowsHidden() const { return terminal_lines_ < screen_rows_; }
  bool ColumnsHidden() const { return terminal_columns_ < screen_columns_; }
  int ScreenRows() const { return screen_rows_; }
  int ScreenColumns() const { return screen_columns_; }
  // The terminal line and column where a screen cell is shown; false when it is not shown.
  bool Place(int column, int row, int& terminal_column, int& terminal_line) const;

 private:
  int LowestTop() const { return RowsHidden() ? screen_rows_ - BandRows() : 1; }
  int LastLeft() const { return screen_columns_ - Width() + 1; }
  int ColumnStep() const;
  void Clamp(int& top, int& left) const;

  int terminal_lines_ = 25;
  int terminal_columns_ = 80;
  int screen_rows_ = 25;
  int screen_columns_ = 80;
  int top_ = 1;   // the band's first row, as it follows the focus
  int left_ = 1;  // the first column shown, as it follows the focus
  bool looking_ = false;
  int look_top_ = 1;
  int look_left_ = 1;
};

}  // namespace zarpo
