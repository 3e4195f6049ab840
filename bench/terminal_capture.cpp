/*
 * Forks a child onto a pseudo-terminal, lets the real back end draw there, and cuts what arrives
 * at the master side into set-up bytes and one string per screen. The child writes a mark once the
 * back end has started and another after each present; the parent reads until the terminal closes
 * or falls silent, reaps the child, then splits at the marks. What follows the last mark, such as
 * the shutdown's bytes, is not counted.
 */
#include "bench/terminal_capture.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/terminal/terminal.h"

namespace zarpo::bench {

namespace {

constexpr std::string_view kMark = "\x1b_zarpo-bench-mark\x1b\\";
// Limits each silence, not the whole run: the wait starts anew after every read.
constexpr int kGiveUpMs = 5000;

void WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void Mark() {
  // The mark bypasses stdio, so bytes still buffered would land after it and count towards the
  // next screen.
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, kMark);
}

// In the child, on the pseudo-terminal: start (a mark), present each screen (a mark after each), end.
[[noreturn]] void PresentInChild(const ScreenSource& source, const TerminalColours& colours) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  if (colours.Colorterm != nullptr) {
    setenv("COLORTERM", colours.Colorterm, 1);
  } else {
    unsetenv("COLORTERM");
  }
  std::string error;
  std::unique_ptr<TerminalBackend> terminal = TerminalBackend::Start(colours.Palette, error);
  // No mark has been written yet, so the parent returns an incomplete result without screens.
  if (!terminal) _exit(3);
  Mark();
  source([&](const ScreenBuffer& screen) {
    terminal->Present(screen);
    Mark();
  });
  terminal->Shutdown();
  // _exit does not flush stdio, so this must come first.
  std::fflush(stdout);
  _exit(0);
}

std::string ReadUntilClosed(int master) {
  std::string output;
  char buffer[4096];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, kGiveUpMs) <= 0) break;  // the child hangs: no figure
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the child closed the terminal
    output.append(buffer, static_cast<size_t>(got));
  }
  return output;
}

}  // namespace

TerminalBytes PresentOnTerminal(const std::vector<ScreenBuffer>& screens, const TerminalColours& colours,
                                TerminalSize size) {
  TerminalBytes bytes = PresentEachOnTerminal(
      [&](const std::function<void(const ScreenBuffer&)>& present) {
        for (const ScreenBuffer& screen : screens) present(screen);
      },
      colours, size);
  bytes.Complete = bytes.Complete && bytes.Presented.size() == screens.size();
  return bytes;
}

TerminalBytes PresentEachOnTerminal(const ScreenSource& source, const TerminalColours& colours, TerminalSize size) {
  winsize terminal_size{};
  terminal_size.ws_row = static_cast<unsigned short>(size.Lines);
  terminal_size.ws_col = static_cast<unsigned short>(size.Columns);
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &terminal_size);
  if (child < 0) return {};
  if (child == 0) PresentInChild(source, colours);
  const std::string output = ReadUntilClosed(master);
  // Closing before waiting hangs up the terminal; a child blocked on writing to it could otherwise
  // keep waitpid from returning.
  close(master);
  int status = 0;
  waitpid(child, &status, 0);

  TerminalBytes bytes;
  size_t mark = output.find(kMark);
  if (mark == std::string::npos) return bytes;
  bytes.SetUp = mark;
  for (;;) {
    // With M for the mark, "sssMaaMbM" gives SetUp 3 and Presented "aa", "b".
    const size_t start = mark + kMark.size();
    mark = output.find(kMark, start);
    if (mark == std::string::npos) break;
    bytes.Presented.push_back(output.substr(start, mark - start));
  }
  bytes.Complete = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return bytes;
}

}  // namespace zarpo::bench
