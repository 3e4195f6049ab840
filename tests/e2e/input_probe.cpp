// The end-to-end tests' view of the terminal back end's input: every code that reaches the key queue
// is shown on a line of its own ("motion 3 -1", "wheel up", "wheel down", "left", "right", "key 120"),
// newest at the bottom; "q" ends the run.

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "platform/terminal/terminal.h"

namespace {

std::string CodeText(uint16_t code) {
  using namespace zarpo;
  if (IsMotionCode(code)) {
    return "motion " + std::to_string(MotionColumns(code)) + " " + std::to_string(MotionRows(code));
  }
  switch (code) {
    case KeyCode::WheelUp:
      return "wheel up";
    case KeyCode::WheelDown:
      return "wheel down";
    case KeyCode::LeftButton:
      return "left";
    case KeyCode::RightButton:
      return "right";
    default:
      return "key " + std::to_string(code);
  }
}

void ShowLines(const std::deque<std::string>& lines, zarpo::ScreenBuffer& screen) {
  screen.Clear(7);
  int row = 1;
  for (const std::string& line : lines) {
    for (size_t i = 0; i < line.size() && i < static_cast<size_t>(zarpo::kScreenColumns); ++i) {
      screen.Put(static_cast<int>(i) + 1, row, static_cast<uint8_t>(line[i]), 7);
    }
    ++row;
  }
  screen.Touch();
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<zarpo::TerminalBackend> terminal = zarpo::TerminalBackend::Start(zarpo::PaletteChoice::Automatic, error);
  if (!terminal) {
    std::fprintf(stderr, "input_probe: %s\n", error.c_str());
    return 1;
  }
  zarpo::ScreenBuffer screen;
  std::deque<std::string> lines = {"ready"};
  for (;;) {
    ShowLines(lines, screen);
    terminal->Present(screen);
    zarpo::KeyQueue keys;
    terminal->PollInput(keys, true, -1);
    for (const uint16_t code : keys) {
      if (code == 'q') return 0;
      lines.push_back(CodeText(code));
      if (lines.size() > 24) lines.pop_front();
    }
  }
}
