#include "platform/terminal/terminal.h"

namespace zarpo {

namespace {

// The part of a difference that one motion code holds.
int MotionStep(int cells) {
  if (cells > kMaxMotionCells) return kMaxMotionCells;
  if (cells < -kMaxMotionCells) return -kMaxMotionCells;
  return cells;
}

}  // namespace

void PointerTranslator::Translate(const MouseReport& report, KeyQueue& keys) {
  if (has_cell_) {
    int columns = report.Column - column_;
    int rows = report.Row - row_;
    while (columns != 0 || rows != 0) {
      const int column_step = MotionStep(columns);
      const int row_step = MotionStep(rows);
      keys.push_back(MotionCode(column_step, row_step));
      columns -= column_step;
      rows -= row_step;
    }
  }
  has_cell_ = true;
  column_ = report.Column;
  row_ = report.Row;
  if (report.LeftPressed) keys.push_back(KeyCode::LeftButton);
  if (report.RightPressed) keys.push_back(KeyCode::RightButton);
  if (report.WheelUp) keys.push_back(KeyCode::WheelUp);
  if (report.WheelDown) keys.push_back(KeyCode::WheelDown);
}

}  // namespace zarpo
