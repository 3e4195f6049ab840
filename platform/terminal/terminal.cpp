#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace zarpo {

namespace {

// A signal handler can reach nothing but process-wide data: the break signal that arrived, and the
// one back end that holds the terminal (so that an exit from anywhere still puts the terminal back).
volatile std::sig_atomic_t g_break_signal = 0;
volatile std::sig_atomic_t g_resumed = 0;  // the run went on after a suspend: the screen needs drawing
TerminalBackend* g_terminal_owner = nullptr;

constexpr std::array<int, 3> kBreakSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr int kEscapeDelayMs = 25;
constexpr int kBreakExitBase = 128;  // as a shell counts a run ended by signal s: 128 + s
constexpr int kFirstOwnKeyCode = KEY_MAX + 0x400;

void NoteBreakSignal(int signal_number) { g_break_signal = signal_number; }
void NoteResume(int) { g_resumed = 1; }

void ShutDownOwnerAtExit() {
  if (g_terminal_owner != nullptr) g_terminal_owner->Shutdown();
}

// The glyphs are Unicode: when the user's locale has another character set, UTF-8 is used anyway.
void UseUtf8Locale() {
  setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
}

int UnusedKeyCode(int from) {
  int code = from;
  while (has_key(code)) ++code;
  return code;
}

// The code that the terminal gives a key named only by a terminfo capability. When the terminal
// description lacks it, the sequence that xterm-like terminals send is taken on with a code of our own.
int CodeOfNamedKey(const char* capability, const char* usual_sequence, int own_code) {
  const char* sequence = tigetstr(capability);
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) sequence = usual_sequence;
  const int code = key_defined(sequence);
  if (code > 0) return code;
  if (code == 0 && define_key(sequence, own_code) == OK) return own_code;
  return -1;
}

// Whether the terminal database describes the terminal type as one that can place the cursor (a
// screen can be drawn on it). Asked before curses starts, because curses keeps memory it never frees
// when it fails to start.
bool TerminalTypeUsable() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  const char* cursor_placing = tigetstr("cup");
  const bool usable = cursor_placing != nullptr && cursor_placing != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return usable;
}

timespec TimespecOfUs(int64_t time_us) {
  timespec time{};
  time.tv_sec = static_cast<time_t>(time_us / 1'000'000);
  time.tv_nsec = static_cast<long>((time_us % 1'000'000) * 1000);
  return time;
}

}  // namespace

// --- Taking over the terminal and giving it back ------------------------------------------------

std::unique_ptr<TerminalBackend> TerminalBackend::Start(PaletteChoice palette, std::string& error) {
  if (isatty(STDOUT_FILENO) == 0) {
    error = "standard output must be a terminal";
    return nullptr;
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
      (size.ws_col < kLeastTerminalColumns || size.ws_row < kLeastTerminalLines)) {
    error = "the terminal is " + std::to_string(size.ws_col) + " columns by " + std::to_string(size.ws_row) +
            " lines; it must be at least " + std::to_string(kLeastTerminalColumns) + " columns by " +
            std::to_string(kLeastTerminalLines) + " lines";
    return nullptr;
  }
  if (g_terminal_owner != nullptr) {
    error = "the terminal is already in use";
    return nullptr;
  }
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
  // Standard input that is not the terminal (a pipe, a file) is left to be read as a file; the keys
  // then come from the controlling terminal, as less takes them.
  if (isatty(STDIN_FILENO) == 0 && !backend->OpenControllingTerminal(error)) return nullptr;
  if (!backend->Open(palette, error)) return nullptr;
  return backend;
}

bool TerminalBackend::Open(PaletteChoice palette, std::string& error) {
  UseUtf8Locale();
  // Before curses starts, so that it leaves these signals to us.
  InstallBreakHandlers();
  set_escdelay(kEscapeDelayMs);
  if (TerminalTypeUsable()) session_ = newterm(nullptr, stdout, keys_file_ != nullptr ? keys_file_ : stdin);
  if (session_ == nullptr) {
    const char* type = std::getenv("TERM");
    error = type == nullptr || type[0] == '\0'
                ? std::string("the terminal type is not set (TERM)")
                : std::string("cannot use the terminal type \"") + type + "\"";
    RestoreBreakHandlers();
    return false;
  }
  active_ = true;
  g_terminal_owner = this;
  static const bool exit_hook_registered = std::atexit(ShutDownOwnerAtExit) == 0;
  (void)exit_hook_registered;

  cbreak();  // keeps the signal keys: Ctrl-C raises SIGINT, Ctrl-Z suspends
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // reads never wait; waiting is done on the terminal's file
  set_escdelay(kEscapeDelayMs);
  ChooseColours(palette);
  DefineExtraKeys();
  LoadOutputCapabilities();
  refresh();  // curses settles the terminal once; from here on the back end draws it

  struct sigaction resume {};
  resume.sa_handler = NoteResume;
  sigemptyset(&resume.sa_mask);
  resume.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &resume, &previous_resume_action_);
  mousemask(BUTTON1_PRESSED | BUTTON3_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED | REPORT_MOUSE_POSITION,
            nullptr);
  mouseinterval(0);  // every press at once, not after a wait for a click
  keyok(KEY_MOUSE, FALSE);  // the reports are read by the back end itself, each one whole
  StartPointerTracking();
  return true;
}

void TerminalBackend::ChooseColours(PaletteChoice palette) {
  const char* no_colour = std::getenv("NO_COLOR");
  const bool colours_usable = (no_colour == nullptr || no_colour[0] == '\0') && has_colors() && start_color() == OK;
  look_.Mode = ChooseColourMode(colours_usable ? COLORS : 0, std::getenv("COLORTERM"), no_colour, palette);
}

void TerminalBackend::DefineExtraKeys() {
  // Home and End have several encodings, and a terminal multiplexer sends its own whatever the terminal
  // description inside it says: those the description leaves free are taken as well, rather than read
  // as Escape and the characters after it.
  for (const char* home : {"\x1b[1~", "\x1b[7~", "\x1b[H", "\x1bOH"}) {
    if (key_defined(home) == 0) define_key(home, KEY_HOME);
  }
  for (const char* end : {"\x1b[4~", "\x1b[8~", "\x1b[F", "\x1bOF"}) {
    if (key_defined(end) == 0) define_key(end, KEY_END);
  }
  const int ctrl_home_code = UnusedKeyCode(kFirstOwnKeyCode);
  extra_keys_.CtrlHome = CodeOfNamedKey("kHOM5", "\x1b[1;5H", ctrl_home_code);
  extra_keys_.CtrlEnd = CodeOfNamedKey("kEND5", "\x1b[1;5F", UnusedKeyCode(ctrl_home_code + 1));
}

bool TerminalBackend::OpenControllingTerminal(std::string& error) {
  const int descriptor = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (descriptor >= 0) keys_file_ = fdopen(descriptor, "r");
  if (keys_file_ == nullptr) {
    if (descriptor >= 0) close(descriptor);
    error = "standard input is not a terminal and there is no controlling terminal to read the keys from";
    return false;
  }
  keys_descriptor_ = descriptor;
  return true;
}

TerminalBackend::~TerminalBackend() {
  Shutdown();
  if (keys_file_ != nullptr) std::fclose(keys_file_);
}

void TerminalBackend::Shutdown() {
  if (active_) {
    // A run ended while the picture was scrolled back leaves the screen itself, not the view; a small
    // terminal the part of it that follows the focus.
    std::string text;
    if (presented_) {
      viewport_.StopLooking();
      FollowFocus();
      ComposeFrame(live_behind_view_ ? *live_behind_view_ : last_view_);
      text = ScreenAsText(frame_, look_, frame_columns_);
    }
    Emit(output_.Reset);
    StopPointerTracking();
    PutTitleBack();
    Flush();
    sigaction(SIGCONT, &previous_resume_action_, nullptr);
    active_ = false;
    mousemask(0, nullptr);
    curs_set(1);
    endwin();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  RestoreBreakHandlers();
  if (g_terminal_owner == this) g_terminal_owner = nullptr;
}

// --- Break signals ------------------------------------------------------------------------------

void TerminalBackend::InstallBreakHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteBreakSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // without SA_RESTART: a blocking wait wakes up to end the run
  for (size_t i = 0; i < kBreakSignals.size(); ++i) {
    sigaction(kBreakSignals[i], nullptr, &previous_actions_[i]);
    // A signal that the caller ignores (nohup, a background job) stays ignored.
    if (previous_actions_[i].sa_handler != SIG_IGN) sigaction(kBreakSignals[i], &action, nullptr);
  }
  handlers_installed_ = true;
}

void TerminalBackend::RestoreBreakHandlers() {
  if (!handlers_installed_) return;
  for (size_t i = 0; i < kBreakSignals.size(); ++i) {
    sigaction(kBreakSignals[i], &previous_actions_[i], nullptr);
  }
  handlers_installed_ = false;
}

bool TerminalBackend::TakeResumedSignal() {
  if (g_resumed == 0) return false;
  g_resumed = 0;
  return true;
}

void TerminalBackend::CheckBreak() {
  const int signal_number = g_break_signal;
  if (signal_number != 0) EndRun(signal_number);
}

void TerminalBackend::EndRun(int signal_number) {
  if (before_break_exit_) {
    const std::function<void()> hook = std::move(before_break_exit_);
    before_break_exit_ = nullptr;
    hook();
  }
  Shutdown();
  // The signal again, with its default action, so that whoever started the run sees it end by that
  // signal (a shell loop over files stops at Ctrl-C).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t only_this;
  sigemptyset(&only_this);
  sigaddset(&only_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
  std::raise(signal_number);
  std::exit(kBreakExitBase + signal_number);  // not reached: the default action ends the process
}

// --- Time, bell and display queries -------------------------------------------------------------

int64_t TerminalBackend::NowUs() {
  CheckBreak();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

void TerminalBackend::SleepUntilUs(int64_t deadline_us) {
  CheckBreak();
  if (deadline_us <= 0) return;
  const timespec deadline = TimespecOfUs(deadline_us);
  for (;;) {
    const int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    CheckBreak();
    if (result != EINTR) return;
    // Woken by a signal such as a resize or a resume: redraw now; keys read meanwhile wait for the
    // next poll.
    if (active_) {
      TakeResume();
      ReadAvailableInput(early_keys_);
    }
  }
}

void TerminalBackend::Bell() {
  if (active_) beep();
}

int TerminalBackend::MaxRows() { return active_ ? LINES : kMaxScreenRows; }

bool TerminalBackend::HasColour() { return look_.Mode != ColourMode::Monochrome; }

// The terminal draws with the user's font in its own cells: of a file's look only the iCE choice and
// the palette count.
void TerminalBackend::SetFileLook(const FileLook& look) {
  columns_stay_left_ = look.ColumnsStayLeft;
  TerminalLook taken = look_;
  taken.Ice = look.Ice;
  taken.PaletteColours = PaletteColoursFor(look.Palette, look_.Mode);
  if (taken == look_) return;
  look_ = taken;
  look_changed_ = true;
}

}  // namespace zarpo
