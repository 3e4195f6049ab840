// Presenting in the window: the time to show a change of all 2000 cells, and of one cell, at 640x400
// (scale 1), and the same in 9-dot cells stretched to the legacy aspect (720x540, scale 1), beside
// showing the finished picture again (the renderer's copy of the texture to the window and the
// window's update, which every frame pays). The window opens at 720x540, the largest of the two
// shapes, so that both are shown at scale 1. Needs a display: bench/run starts Xvfb.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/window/vga_fonts.h"
#include "platform/window/window_backend.h"

namespace zarpo::bench {

namespace {

FileLook NineDotsStretched() {
  FileLook look;
  look.LetterSpacing = 9;
  look.LegacyAspect = true;
  return look;
}

struct OpenWindow {
  std::optional<VgaFonts> Fonts;
  std::unique_ptr<WindowBackend> Window;
  std::string Error;
  OpenWindow() {
    Fonts = LoadVgaFonts(kConsoleFontDirectory, Error);
    if (Fonts) Window = WindowBackend::Start(*Fonts, 1, "zarpo window benchmark", Error, NineDotsStretched());
  }
};

OpenWindow& TheWindow() {
  static OpenWindow window;
  return window;
}

// Two screens whose every cell differs from the other's.
ScreenBuffer FilledScreen(int seed) {
  ScreenBuffer screen;
  screen.Cursor().Visible = false;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.Put(column, row, static_cast<uint8_t>(33 + (row * 7 + column + seed) % 200),
                 static_cast<uint8_t>(((row + column + seed) % 7 + 1) | ((seed % 7) << 4)));
    }
  }
  return screen;
}

void WindowFrame(benchmark::State& state, int changed_cells, const FileLook& look = {}) {
  OpenWindow& open = TheWindow();
  if (!open.Window) {
    state.SkipWithError(open.Error.c_str());
    return;
  }
  const ScreenBuffer screens[2] = {FilledScreen(1), FilledScreen(2)};
  ScreenBuffer screen = screens[0];
  open.Window->SetFileLook(look);
  open.Window->Present(screen);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (changed_cells >= 2000) {
      screen = screens[frame % 2];
    } else if (changed_cells == 1) {
      screen.Put(40, 12, static_cast<uint8_t>('A' + frame % 26), 0x1E);
    } else {
      open.Window->Redisplay();
      continue;
    }
    open.Window->Present(screen);
  }
}

void FullScreen(benchmark::State& state) { WindowFrame(state, 2000); }
void OneCell(benchmark::State& state) { WindowFrame(state, 1); }
void ShowAgain(benchmark::State& state) { WindowFrame(state, 0); }
void FullScreenNineDotsStretched(benchmark::State& state) { WindowFrame(state, 2000, NineDotsStretched()); }
void OneCellNineDotsStretched(benchmark::State& state) { WindowFrame(state, 1, NineDotsStretched()); }

}  // namespace

BENCHMARK(FullScreen)->Name("window_frame/full_screen")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(OneCell)->Name("window_frame/one_cell")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(ShowAgain)->Name("window_frame/show_again")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(FullScreenNineDotsStretched)
    ->Name("window_frame/full_screen_9_dots_stretched")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
BENCHMARK(OneCellNineDotsStretched)
    ->Name("window_frame/one_cell_9_dots_stretched")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace zarpo::bench

BENCHMARK_MAIN();
