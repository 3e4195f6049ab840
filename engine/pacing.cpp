// Pacing at a simulated line speed, the keyboard check between blocks, and the closing of a display.

#include "engine/viewer.h"

namespace zarpo {

uint16_t StepDelayFor(uint16_t BaudRate) {
  if (BaudRate == 0) return 0;
  // 2000 / (rate / 9) = 18000 / rate, rounded half up; worked in whole numbers so that an exact
  // half (2400 gives 7.5) goes up.
  const uint32_t doubled = 36000u / BaudRate;
  return static_cast<uint16_t>((doubled + 1) / 2);
}

void Viewer::SetUpPacing(uint16_t BaudRate) {
  state_.Paced = BaudRate != 0;
  state_.StepDelay = StepDelayFor(BaudRate);
}

void Viewer::CheckKeyboard() {
  DisplayState& s = state_;
  if (platform_.KeyEventWaiting()) {
    const uint16_t code = platform_.ReadKeyEvent();
    if (code == KeyCode::Escape || code == KeyCode::RightButton) {
      s.Aborted = true;
    } else {
      s.PromptShown = true;
      PagePause(s.Nonstop, s.NonstopDelay);
      ApplyPen();
    }
  }
  if (s.Aborted) s.LastKey = kEscape;
}

void Viewer::CloseDisplay() {
  DisplayState& s = state_;
  if (s.LastKey != kEscape) {
    // Shown to its end: the status line, then the final wait.
    platform_.SetBackground(1);
    platform_.SetForeground(14);
    platform_.MoveCursor(1, s.DisplayRows);
    platform_.ConsoleWrite(s.StatusLine);
    platform_.ClearToLineEnd();
    platform_.SetForeground(12);
    if (s.Nonstop) {
      PagePause(s.Nonstop, s.NonstopDelay);
      ApplyPen();
      return;  // a nonstop display always goes on
    }
    platform_.MoveCursor(65, s.DisplayRows);
    platform_.ConsoleWrite("Press any key!");
    platform_.BeginScrollBack();  // the wheel scrolls the picture back while the key is awaited
    s.LastKey = platform_.ReadKeyChar();
    platform_.EndScrollBack();
    if (s.LastKey == kEscape) {
      s.Aborted = true;
      s.Result = 1;
    }
    return;
  }
  // Stopped: the whole run stops unless a key-opened pause was shown since the last page mark.
  if (!s.PromptShown) {
    s.Aborted = true;
    s.Result = 1;
  }
}

}  // namespace zarpo
