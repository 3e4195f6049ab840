#include "platform/terminal/terminal.h"

#include <algorithm>

namespace zarpo {

namespace {

// The part of a difference that one motion code holds.
int MotionStep(int cells) {
  if (cells > kMaxMotionCells) return kMaxMotionCells;
  if (cells < -kMaxMotionCells) return -kMaxMotionCells;
  return cells;
}

// The button field of xterm's reports: the low two bits the button (3: released), 32 for motion,
// 64 for the wheel (64 away from the user, 65 towards, 66 and 67 sideways left and right); 4, 8 and 16
// are the modifiers Shift, Alt and Ctrl.
constexpr int kShift = 4;
constexpr int kAlt = 8;

std::optional<MouseReport> ReportOf(int button, int column, int row, bool released) {
  if (column < 0 || row < 0) return std::nullopt;
  MouseReport report;
  report.Column = column;
  report.Row = row;
  const int pressed = button & 3;
  if ((button & 64) != 0) {
    if ((button & 32) != 0) return report;
    // Terminals that keep Shift for their own selection leave only Alt to turn the wheel sideways.
    const bool sideways = pressed > 1 || (button & (kShift | kAlt)) != 0;
    const bool towards_the_start = pressed == 0 || pressed == 2;
    report.WheelUp = !sideways && towards_the_start;
    report.WheelDown = !sideways && !towards_the_start;
    report.WheelLeft = sideways && towards_the_start;
    report.WheelRight = sideways && !towards_the_start;
  } else if ((button & 32) == 0 && !released && pressed != 3) {
    report.LeftPressed = pressed == 0;
    report.RightPressed = pressed == 2;
  }
  return report;
}

}  // namespace

std::optional<MouseReport> SgrMouseReport(std::string_view parameters, char32_t final_character) {
  if (final_character != U'M' && final_character != U'm') return std::nullopt;
  int fields[3] = {};
  size_t field = 0;
  bool digits = false;
  for (const char c : parameters) {
    if (c == ';') {
      if (!digits || ++field == 3) return std::nullopt;
      digits = false;
    } else {
      fields[field] = std::min(fields[field] * 10 + (c - '0'), 100'000);
      digits = true;
    }
  }
  if (field != 2 || !digits) return std::nullopt;
  return ReportOf(fields[0], fields[1] - 1, fields[2] - 1, final_character == U'm');
}

std::optional<MouseReport> X10MouseReport(char32_t button, char32_t column, char32_t row) {
  if (button < 32 || column < 33 || row < 33 || button > 255 || column > 255 || row > 255) return std::nullopt;
  return ReportOf(static_cast<int>(button) - 32, static_cast<int>(column) - 33, static_cast<int>(row) - 33, false);
}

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
  if (report.WheelLeft) keys.push_back(KeyCode::WheelLeft);
  if (report.WheelRight) keys.push_back(KeyCode::WheelRight);
}

}  // namespace zarpo
