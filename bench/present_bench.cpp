// Presenting: the bytes that the terminal back end writes to show each finished corpus picture (the
// project's examples when the corpus is absent) on a fresh 80x25 terminal (a pseudo-terminal,
// TERM=xterm-256color), in each colour mode (the 16 ANSI colours, the VGA palette in 256 colours and
// in truecolor), beside the bytes of the same file converted from code page 437 to UTF-8, which is
// what showing the art with cat costs.
//
// The picture is computed on the headless back end first; a child process on the pseudo-terminal
// then starts the terminal back end (a mark), presents that one screen (a second mark) and ends. The
// bytes between the marks are the picture's; they do not depend on timing, so the figure is the same
// on every run. Taking over the terminal (before the first mark) is counted apart: it is paid once
// per run, not per picture.

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bench/art_inputs.h"
#include "platform/terminal/terminal.h"
#include "tests/test_support.h"

namespace zarpo::bench {

namespace {

constexpr std::string_view kSetUpMark = "\x1b_zarpo-bench-set-up\x1b\\";
constexpr std::string_view kPresentedMark = "\x1b_zarpo-bench-presented\x1b\\";

// The finished picture: the file interpreted to its end, before the status line and final wait.
ScreenBuffer FinishedPicture(const std::string& path) {
  EngineRig rig;
  rig.backend.SetLogTones(false);
  ViewOptions options;
  options.PlayMusic = false;
  ViewerTestAccess::ShowWithoutClosing(rig.viewer, path, options);
  return rig.platform.Screen();
}

size_t Utf8Bytes(const std::string& cp437) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  std::string out(cp437.size() * 4 + 16, '\0');
  char* in_next = const_cast<char*>(cp437.data());
  size_t in_left = cp437.size();
  char* out_next = out.data();
  size_t out_left = out.size();
  const size_t converted = iconv(converter, &in_next, &in_left, &out_next, &out_left);
  iconv_close(converter);
  return converted == static_cast<size_t>(-1) ? 0 : out.size() - out_left;
}

void WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// The colour modes measured: the terminal's 16 ANSI colours, the VGA palette as the nearest of 256
// colours, and as exact values on a truecolor terminal.
struct PresentingMode {
  const char* Name;
  PaletteChoice Palette;
  const char* Colorterm;  // nullptr: unset
};
constexpr PresentingMode kModes[] = {
    {"ansi16", PaletteChoice::Ansi, nullptr},
    {"256", PaletteChoice::Automatic, nullptr},
    {"truecolor", PaletteChoice::Automatic, "truecolor"},
};

// In the child, on the pseudo-terminal: start, present once, end.
[[noreturn]] void PresentOnTerminal(const ScreenBuffer& picture, const PresentingMode& mode) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  if (mode.Colorterm != nullptr) {
    setenv("COLORTERM", mode.Colorterm, 1);
  } else {
    unsetenv("COLORTERM");
  }
  std::string error;
  std::unique_ptr<TerminalBackend> terminal = TerminalBackend::Start(mode.Palette, error);
  if (!terminal) _exit(3);
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, kSetUpMark);
  terminal->Present(picture);
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, kPresentedMark);
  terminal->Shutdown();
  std::fflush(stdout);
  _exit(0);
}

struct TerminalBytes {
  size_t SetUp = 0;      // taking over the terminal, once per run
  size_t Presented = 0;  // the picture itself
  bool Complete = false;
  std::string Written;  // what the picture itself took, for a look at where the bytes go
};

TerminalBytes MeasurePresenting(const ScreenBuffer& picture, const PresentingMode& mode) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return {};
  if (child == 0) PresentOnTerminal(picture, mode);

  std::string output;
  char buffer[4096];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;  // the child hangs: no figure
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the child closed the terminal
    output.append(buffer, static_cast<size_t>(got));
  }
  close(master);
  int status = 0;
  waitpid(child, &status, 0);

  TerminalBytes bytes;
  const size_t set_up = output.find(kSetUpMark);
  const size_t presented = output.find(kPresentedMark);
  if (set_up == std::string::npos || presented == std::string::npos) return bytes;
  bytes.SetUp = set_up;
  bytes.Presented = presented - set_up - kSetUpMark.size();
  bytes.Complete = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  bytes.Written = output.substr(set_up + kSetUpMark.size(), presented - set_up - kSetUpMark.size());
  return bytes;
}

void PresentPicture(benchmark::State& state, const std::string& path, const PresentingMode& mode) {
  const ScreenBuffer picture = FinishedPicture(path);
  TerminalBytes bytes;
  for (auto _ : state) bytes = MeasurePresenting(picture, mode);
  if (!bytes.Complete) {
    state.SkipWithError("the terminal back end did not present the picture");
    return;
  }
  const size_t utf8 = Utf8Bytes(ReadWholeFile(path));
  // ZARPO_PRESENT_DUMP=DIRECTORY keeps the bytes of each picture there.
  if (const char* dump = std::getenv("ZARPO_PRESENT_DUMP")) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::FILE* file = std::fopen((std::string(dump) + "/" + name + "." + mode.Name + ".out").c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(bytes.Written.data(), 1, bytes.Written.size(), file);
      std::fclose(file);
    }
  }
  state.counters["terminal_bytes"] = static_cast<double>(bytes.Presented);
  state.counters["set_up_bytes"] = static_cast<double>(bytes.SetUp);
  state.counters["utf8_bytes"] = static_cast<double>(utf8);
}

}  // namespace

}  // namespace zarpo::bench

int main(int argc, char** argv) {
  using namespace zarpo::bench;
  benchmark::Initialize(&argc, argv);
  // The corpus pictures when the corpus is there, else the project's own.
  std::string pictures = CorpusDirectory();
  std::string label;
  std::vector<std::string> files = CorpusFiles(pictures);
  if (files.empty()) {
    std::fprintf(stderr, "presenting: no corpus at %s; the project's examples instead\n", pictures.c_str());
    pictures = ZARPO_EXAMPLES;
    label = "examples/";
    files = CorpusFiles(pictures);
  }
  for (const PresentingMode& mode : kModes) {
    for (const std::string& path : files) {
      const std::string name = "present/" + std::string(mode.Name) + "/" + label +
                               path.substr(pictures.size() + (pictures.back() == '/' ? 0 : 1));
      benchmark::RegisterBenchmark(name.c_str(), PresentPicture, path, mode)->Iterations(1);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
