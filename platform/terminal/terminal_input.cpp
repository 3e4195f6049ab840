#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/terminal/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace zarpo {

namespace {

constexpr const char* kAnyMotionTrackingOn = "\x1b[?1003h";
constexpr const char* kAnyMotionTrackingOff = "\x1b[?1003l";

}  // namespace

void TerminalBackend::PollInput(KeyQueue& keys, bool wait, int64_t wait_until_us) {
  CheckBreak();
  if (active_) {
    TakeResume();
    WaitWhileTooSmall();  // a terminal too small to draw in holds the keys back
  }
  while (!early_keys_.empty()) {
    keys.push_back(early_keys_.front());
    early_keys_.pop_front();
  }
  if (!active_) return;
  ReadAvailableInput(keys);
  while (wait && keys.empty()) {
    if (!WaitForTerminalInput(wait_until_us)) return;
    TakeResume();
    ReadAvailableInput(keys);
  }
}

void TerminalBackend::ReadAvailableInput(KeyQueue& keys) {
  for (;;) {
    wint_t input = 0;
    const int kind = wget_wch(stdscr, &input);
    if (kind == ERR) return;
    if (kind == KEY_CODE_YES) {
      TakeFunctionKey(static_cast<int>(input), keys);
    } else {
      TakeCharacter(static_cast<uint32_t>(input), keys);
    }
  }
}

void TerminalBackend::TakeCharacter(uint32_t character, KeyQueue& keys) {
  // Alt+letter arrives as Escape and the letter together; a lone Escape (curses has waited the short
  // escape delay for more) is a key of its own.
  while (character == KeyCode::Escape) {
    wint_t next = 0;
    const int kind = wget_wch(stdscr, &next);
    if (kind == ERR) {
      keys.push_back(KeyCode::Escape);
      return;
    }
    if (kind == KEY_CODE_YES) {
      keys.push_back(KeyCode::Escape);
      TakeFunctionKey(static_cast<int>(next), keys);
      return;
    }
    if (const auto alt = AltLetterKey(static_cast<char32_t>(next))) {
      keys.push_back(*alt);
      return;
    }
    if (next == U'[') {
      TakeControlSequence(keys);
      return;
    }
    keys.push_back(KeyCode::Escape);
    character = static_cast<uint32_t>(next);
  }
  if (const auto key = TranslateTypedCharacter(static_cast<char32_t>(character))) keys.push_back(*key);
}

// Escape and "[" together start a control sequence that curses did not take as a key: a mouse report
// (read here, not by curses, which keeps only the last of the reports that arrive together and so
// loses a press that motion follows at once), or a key that the terminal description does not name
// (Ctrl+Up or Shift+F1 under screen's description, say). Such a key's whole sequence is dropped, up
// to its final character, rather than read as Escape and the characters after it.
void TerminalBackend::TakeControlSequence(KeyQueue& keys) {
  wint_t next = 0;
  const int kind = wget_wch(stdscr, &next);
  if (kind == ERR) return;
  if (kind == KEY_CODE_YES) {
    TakeFunctionKey(static_cast<int>(next), keys);
  } else if (next == U'<') {
    TakeSgrMouseReport(keys);
  } else if (next == U'M') {
    TakeX10MouseReport(keys);
  } else {
    SkipControlSequence(next, keys);
  }
}

void TerminalBackend::SkipControlSequence(wint_t next, KeyQueue& keys) {
  for (;;) {
    if (next >= 0x40 && next <= 0x7E) return;  // the final character
    if (next < 0x20 || next > 0x3F) {          // not a sequence's character: a key of its own
      TakeCharacter(static_cast<uint32_t>(next), keys);
      return;
    }
    const int kind = wget_wch(stdscr, &next);
    if (kind == ERR) return;
    if (kind == KEY_CODE_YES) {
      TakeFunctionKey(static_cast<int>(next), keys);
      return;
    }
  }
}

void TerminalBackend::TakeSgrMouseReport(KeyQueue& keys) {
  std::string parameters;
  for (;;) {
    wint_t next = 0;
    const int kind = wget_wch(stdscr, &next);
    if (kind == ERR) return;
    if (kind == KEY_CODE_YES) {
      TakeFunctionKey(static_cast<int>(next), keys);
      return;
    }
    if ((next >= U'0' && next <= U'9') || next == U';') {
      if (parameters.size() < 32) parameters += static_cast<char>(next);
      continue;
    }
    if (const auto report = SgrMouseReport(parameters, static_cast<char32_t>(next))) pointer_.Translate(*report, keys);
    if (next < 0x20 || next > 0x7E) TakeCharacter(static_cast<uint32_t>(next), keys);  // not part of it
    return;
  }
}

void TerminalBackend::TakeX10MouseReport(KeyQueue& keys) {
  wint_t bytes[3] = {};
  for (wint_t& byte : bytes) {
    if (wget_wch(stdscr, &byte) != OK) return;
  }
  if (const auto report = X10MouseReport(static_cast<char32_t>(bytes[0]), static_cast<char32_t>(bytes[1]),
                                         static_cast<char32_t>(bytes[2]))) {
    pointer_.Translate(*report, keys);
  }
}

void TerminalBackend::TakeFunctionKey(int key, KeyQueue& keys) {
  if (key == KEY_RESIZE) {
    RedrawAll();
  } else if (key == KEY_MOUSE) {
    TakeMouseEvents(keys);
  } else if (const auto code = TranslateCursesKey(key, extra_keys_)) {
    keys.push_back(*code);
  }
}

// Mouse events that curses still delivers itself, where it reads a mouse of its own (a terminal's
// reports are read by the back end: TakeControlSequence); the wheel arrives as buttons 4 and 5.
void TerminalBackend::TakeMouseEvents(KeyQueue& keys) {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  MouseReport report;
  report.Column = event.x;
  report.Row = event.y;
  report.LeftPressed = (event.bstate & BUTTON1_PRESSED) != 0;
  report.RightPressed = (event.bstate & BUTTON3_PRESSED) != 0;
  report.WheelUp = (event.bstate & BUTTON4_PRESSED) != 0;
  report.WheelDown = (event.bstate & BUTTON5_PRESSED) != 0;
  pointer_.Translate(report, keys);
}

// Curses asks the terminal for presses and releases only; every motion of the pointer, with or without
// a button held, is asked for by the xterm mode that the terminal descriptions do not name. Terminals
// without it ignore it. It is sent at once, so that the pointer is followed from the moment the
// terminal is taken, not from the first picture on.
void TerminalBackend::StartPointerTracking() {
  if (!has_mouse()) return;
  Emit(kAnyMotionTrackingOn);
  Flush();
}

void TerminalBackend::StopPointerTracking() {
  if (has_mouse()) Emit(kAnyMotionTrackingOff);
}

bool TerminalBackend::WaitForTerminalInput(int64_t wait_until_us) {
  timespec timeout{};
  const timespec* limit = nullptr;
  if (wait_until_us >= 0) {
    const int64_t remaining_us = wait_until_us - NowUs();
    if (remaining_us <= 0) return false;
    timeout.tv_sec = static_cast<time_t>(remaining_us / 1'000'000);
    timeout.tv_nsec = static_cast<long>((remaining_us % 1'000'000) * 1000);
    limit = &timeout;
  }
  pollfd terminal{};
  terminal.fd = keys_descriptor_;
  terminal.events = POLLIN;
  const int ready = ppoll(&terminal, 1, limit, nullptr);
  CheckBreak();
  if (ready == 0) return false;
  const bool lost = ready < 0 ? errno != EINTR : (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (lost) {
    // The terminal has gone away: end the run as a hangup does, rather than wait on it forever.
    EndRun(SIGHUP);
  }
  return true;  // input, or a signal such as a resize that the next read handles
}

}  // namespace zarpo
