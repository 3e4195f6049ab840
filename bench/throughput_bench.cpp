// Interpreter throughput: ViewAnsiFile on the headless back end (unpaced, music collected but not
// played, the final wait answered at once) over the shared corpus and over generated files, beside
// two figures of the same run on the same bytes: a loop that only stores each byte into a 2000-cell
// screen, and libvterm's 80x25 screen.

#include <benchmark/benchmark.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "bench/art_inputs.h"
#include "engine/viewer.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace zarpo::bench {

namespace {

constexpr size_t kGeneratedBytes = 4 * 1024 * 1024;
constexpr size_t kBaselineCells = 2000;
constexpr size_t kTerminalReadBytes = 4096;

void ViewHeadless(benchmark::State& state, const ArtInput* input) {
  for (auto _ : state) {
    HeadlessBackend backend;
    backend.SetLogTones(false);
    Platform platform(backend, backend);
    Viewer viewer(platform);
    for (const std::string& path : input->Paths) {
      viewer.ViewAnsiFile("", path, "", /*BaudRate=*/0, /*NonstopDelay=*/3, /*EscTranslate=*/0,
                          /*Nonstop=*/false, /*PlayMusic=*/false, /*BlankScreen=*/true,
                          /*PromptAfterView=*/false);
    }
    benchmark::DoNotOptimize(platform.Screen().Cells().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->Bytes.size()));
}

// The least work a viewer can do with a byte: store it into the next cell of a screen.
void StoreEachByte(benchmark::State& state, const ArtInput* input) {
  std::array<Cell, kBaselineCells> screen{};
  for (auto _ : state) {
    size_t cell = 0;
    for (const char byte : input->Bytes) {
      screen[cell].Character = static_cast<uint8_t>(byte);
      if (++cell == kBaselineCells) cell = 0;
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->Bytes.size()));
}

void DropTerminalAnswer(const char*, size_t, void*) {}

// The terminal a user would cat the file to: libvterm with its screen layer, 8-bit input.
void FeedLibvterm(benchmark::State& state, const ArtInput* input) {
  for (auto _ : state) {
    VTerm* terminal = vterm_new(25, 80);
    vterm_set_utf8(terminal, 0);
    vterm_output_set_callback(terminal, DropTerminalAnswer, nullptr);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    vterm_screen_reset(screen, 1);
    // In reads of a pseudo-terminal's size, as a terminal gets them (libvterm also keeps one
    // printable run of a write on its stack, so one write of megabytes overflows it).
    const std::string& bytes = input->Bytes;
    for (size_t start = 0; start < bytes.size(); start += kTerminalReadBytes) {
      vterm_input_write(terminal, bytes.data() + start, std::min(kTerminalReadBytes, bytes.size() - start));
    }
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell);
    benchmark::DoNotOptimize(cell);
    vterm_free(terminal);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->Bytes.size()));
}

}  // namespace

}  // namespace zarpo::bench

int main(int argc, char** argv) {
  using namespace zarpo::bench;
  benchmark::Initialize(&argc, argv);
  const ArtInputs inputs(CorpusDirectory(), kGeneratedBytes);
  if (!inputs.HasCorpus()) std::fprintf(stderr, "throughput: no corpus at %s; skipped\n", CorpusDirectory().c_str());
  for (const ArtInput& input : inputs.All()) {
    benchmark::RegisterBenchmark(("view/" + input.Name).c_str(), ViewHeadless, &input);
    benchmark::RegisterBenchmark(("baseline/" + input.Name).c_str(), StoreEachByte, &input);
    benchmark::RegisterBenchmark(("libvterm/" + input.Name).c_str(), FeedLibvterm, &input);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
