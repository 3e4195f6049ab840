// The page pause: the "More? (Y/n)" question on the bottom row, or a countdown when nonstop. While it
// waits, the mouse wheel scrolls the picture back through the rows that scrolled off the screen.

#include <string>

#include "engine/viewer.h"

namespace zarpo {

namespace {

constexpr int kCountdownColumn = 65;
constexpr long long kCountdownStepMs = 990;

uint8_t Upper(uint8_t key) { return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key; }

}  // namespace

void Viewer::PagePause(bool Nonstop, uint8_t NonstopDelay) {
  DisplayState& s = state_;
  const int saved_column = platform_.CursorColumn();
  const int saved_row = platform_.CursorRow();
  if (s.PromptShown) {
    platform_.SetBackground(0);
    platform_.SetForeground(12);
  }
  platform_.FlushKeys();

  if (Nonstop) {
    // Every figure is written as wide as the first one, so that no digit of a longer figure is left.
    const size_t width = std::to_string(NonstopDelay).size();
    const auto show_figure = [&](int remaining) {
      std::string figure = std::to_string(remaining);
      figure.resize(width, ' ');
      platform_.MoveCursor(kCountdownColumn, s.DisplayRows);
      platform_.ConsoleWrite("PAUSE " + figure);
    };
    int remaining = NonstopDelay;
    platform_.BeginScrollBack();
    for (int step = 0; step < NonstopDelay; ++step) {
      show_figure(remaining);
      --remaining;
      platform_.PauseMs(kCountdownStepMs);
      if (platform_.KeyWaiting()) {
        if (platform_.ReadKeyChar() == kEscape) s.LastKey = 'N';
        break;
      }
    }
    platform_.EndScrollBack();
    show_figure(remaining);
  } else {
    platform_.MoveCursor(1, s.DisplayRows);
    platform_.ConsoleWrite("More? (Y/n)");
    platform_.FlushKeys();
    platform_.BeginScrollBack();
    s.LastKey = platform_.ReadKeyChar();
    platform_.EndScrollBack();
    platform_.MoveCursor(1, s.DisplayRows);
    platform_.ConsoleWrite(std::string(15, ' '));
  }

  if (Upper(s.LastKey) == 'N') {
    s.LastKey = kEscape;
  } else {
    s.LastKey = ' ';
    platform_.MoveCursor(saved_column, saved_row);
    ApplyPen();
  }
}

}  // namespace zarpo
