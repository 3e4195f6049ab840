// Presenting: the bytes that the terminal back end writes to show each finished corpus picture (the
// project's examples when the corpus is absent) on a fresh 80x25 terminal (a pseudo-terminal,
// TERM=xterm-256color), in each colour mode (the 16 ANSI colours, the VGA palette in 256 colours and
// in truecolor), beside the bytes of the same file converted from code page 437 to UTF-8, which is
// what showing the art with cat costs.
//
// The picture is computed on the headless back end first, then presented by the terminal back end on
// a pseudo-terminal (bench/terminal_capture.h); the figure is the same on every run. Taking over the
// terminal is counted apart: it is paid once per run, not per picture.
//
// Scrolling back: the bytes of one step of the mouse wheel at the final wait of a tall picture (a
// generated one with a colour change in every cell, and every corpus picture taller than the screen),
// the picture scrolled back three rows, beside a full repaint of the same screen on a fresh terminal.
//
// Following the focus: the bytes of a paced display of the whole corpus (every step presented) on a
// terminal of 80x24, which shows a band of the screen's rows that follows the cursor, beside 80x25.

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/art_inputs.h"
#include "bench/generated_art.h"
#include "bench/terminal_capture.h"
#include "tests/test_support.h"

namespace zarpo::bench {

namespace {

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

// The colour modes measured.
constexpr TerminalColours kModes[] = {kAnsiColours, kXterm256Colours, kTrueColours};

void PresentPicture(benchmark::State& state, const std::string& path, const TerminalColours& mode) {
  const ScreenBuffer picture = FinishedPicture(path);
  TerminalBytes bytes;
  for (auto _ : state) bytes = PresentOnTerminal({picture}, mode);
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
      std::fwrite(bytes.Presented[0].data(), 1, bytes.Presented[0].size(), file);
      std::fclose(file);
    }
  }
  state.counters["terminal_bytes"] = static_cast<double>(bytes.Presented[0].size());
  state.counters["set_up_bytes"] = static_cast<double>(bytes.SetUp);
  state.counters["utf8_bytes"] = static_cast<double>(utf8);
}

// The screen at the final wait of the picture, and the same screen after one step of the wheel; none
// when the picture did not scroll off the screen.
std::vector<ScreenBuffer> WheelStepScreens(const std::string& path) {
  EngineRig rig;
  rig.backend.SetLogTones(false);
  std::vector<ScreenBuffer> waiting;
  rig.backend.OnPresent = [&](const ScreenBuffer& screen) {
    if (ScreenRowText(screen, screen.Rows()).find("Press any key!") != std::string::npos) waiting.push_back(screen);
  };
  rig.backend.ScheduleKey(10, KeyCode::WheelUp);
  rig.backend.TypeKeys(20, "x");
  const std::string name = path.substr(path.find_last_of('/') + 1);
  rig.viewer.ViewAnsiFile(path.substr(0, path.size() - name.size()), name, "", 0, 3, 0, false, false, true, false);
  if (waiting.size() < 2 || waiting[0].Cells() == waiting[1].Cells()) return {};
  return {waiting[0], waiting[1]};
}

void ScrollViewStep(benchmark::State& state, const std::string& path, const TerminalColours& mode) {
  const std::vector<ScreenBuffer> screens = WheelStepScreens(path);
  if (screens.empty()) {
    state.SkipWithError("the picture does not scroll back");
    return;
  }
  TerminalBytes step, repaint;
  for (auto _ : state) {
    step = PresentOnTerminal(screens, mode);
    repaint = PresentOnTerminal({screens[1]}, mode);
  }
  if (!step.Complete || !repaint.Complete) {
    state.SkipWithError("the terminal back end did not present the screens");
    return;
  }
  state.counters["step_bytes"] = static_cast<double>(step.Presented[1].size());
  state.counters["repaint_bytes"] = static_cast<double>(repaint.Presented[0].size());
}

// The bytes of a paced display of every picture (each step presented, at 19200 bits per second), up to
// its final wait, on a terminal of the given size.
TerminalBytes PacedDisplay(const std::vector<std::string>& files, TerminalSize size) {
  return PresentEachOnTerminal(
      [&](const std::function<void(const ScreenBuffer&)>& present) {
        for (const std::string& path : files) {
          EngineRig rig;
          rig.backend.SetLogTones(false);
          rig.backend.OnPresent = present;
          const std::string name = path.substr(path.find_last_of('/') + 1);
          rig.viewer.ViewAnsiFile(path.substr(0, path.size() - name.size()), name, "", 19200, 3, 0, false, false,
                                  true, false);
        }
      },
      kXterm256Colours, size);
}

size_t TotalBytes(const TerminalBytes& bytes) {
  size_t total = 0;
  for (const std::string& presented : bytes.Presented) total += presented.size();
  return total;
}

// A terminal of 80x24 follows the cursor with a band of rows; its bytes beside those of 80x25.
void ViewportFollow(benchmark::State& state, const std::vector<std::string>& files) {
  TerminalBytes small, whole;
  for (auto _ : state) {
    small = PacedDisplay(files, {24, 80});
    whole = PacedDisplay(files, {25, 80});
  }
  if (!small.Complete || !whole.Complete || small.Presented.size() != whole.Presented.size()) {
    state.SkipWithError("the terminal back end did not present every step");
    return;
  }
  state.counters["small_bytes"] = static_cast<double>(TotalBytes(small));
  state.counters["whole_bytes"] = static_cast<double>(TotalBytes(whole));
  state.counters["steps"] = static_cast<double>(whole.Presented.size());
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
  for (const TerminalColours& mode : kModes) {
    for (const std::string& path : files) {
      const std::string name = "present/" + std::string(mode.Name) + "/" + label +
                               path.substr(pictures.size() + (pictures.back() == '/' ? 0 : 1));
      benchmark::RegisterBenchmark(name.c_str(), PresentPicture, path, mode)->Iterations(1);
    }
  }
  // The wheel over a dense picture, and over the corpus pictures that are taller than the screen.
  const std::string dense_directory = MakePrivateDirectory("zarpo-scroll-view");
  const std::string dense = dense_directory + "dense.ans";
  {
    const std::string art = GenerateArt(ArtKind::DenseColour, 80'000);
    std::FILE* file = std::fopen(dense.c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(art.data(), 1, art.size(), file);
      std::fclose(file);
    }
  }
  std::vector<std::pair<std::string, std::string>> tall = {{"generated/dense_colour", dense}};
  for (const std::string& path : files) {
    if (!WheelStepScreens(path).empty()) {
      tall.emplace_back(label + path.substr(pictures.size() + (pictures.back() == '/' ? 0 : 1)), path);
    }
  }
  for (const TerminalColours& mode : kModes) {
    for (const auto& [picture, path] : tall) {
      const std::string name = "scroll_view/" + std::string(mode.Name) + "/" + picture;
      benchmark::RegisterBenchmark(name.c_str(), ScrollViewStep, path, mode)->Iterations(1);
    }
  }
  benchmark::RegisterBenchmark("viewport_follow/256", ViewportFollow, files)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(dense_directory, ignored);
  return 0;
}
