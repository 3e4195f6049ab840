// The window tests' input probe: opens the window back end and prints every code it delivers (keys,
// mouse buttons, the wheel and pointer motion as the list toolkit reads them), one decimal number a
// line, until Escape.

#include <cstdio>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/window/vga_fonts.h"
#include "platform/window/window_backend.h"

int main() {
  std::string error;
  const auto fonts = zarpo::LoadVgaFonts(zarpo::kConsoleFontDirectory, error);
  std::unique_ptr<zarpo::WindowBackend> window;
  if (fonts) window = zarpo::WindowBackend::Start(*fonts, 1, "zarpo key probe", error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  zarpo::HeadlessBackend silent;
  zarpo::Platform platform(*window, silent);
  platform.WriteAt(1, 1, 0x1E, "key probe");
  std::printf("ready\n");
  std::fflush(stdout);
  platform.PresentNow();
  for (;;) {
    zarpo::KeyQueue codes;
    window->PollInput(codes, true, -1);
    for (const uint16_t code : codes) {
      std::printf("%u\n", code);
      std::fflush(stdout);
      if (code == zarpo::KeyCode::Escape) return 0;
    }
  }
}
