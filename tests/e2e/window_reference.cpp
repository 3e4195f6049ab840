// The window tests' reference: runs the quick viewer (or, after --list, the list viewer) on the
// headless back end with the given arguments and writes the emulated screen at its first wait for a
// key as the VGA card shows it, as two PNG files: PREFIX-cursor-on.png and PREFIX-cursor-off.png
// (the two halves of the cursor's blink cycle).

#include <cstdio>
#include <string>
#include <vector>

#include "engine/viewer.h"
#include "first_wait_backend.h"
#include "platform/platform.h"
#include "platform/window/png_writer.h"
#include "platform/window/screen_image.h"
#include "platform/window/vga_fonts.h"
#include "programs/list/list_viewer.h"
#include "programs/quick/quick_viewer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_reference PREFIX [--list] arguments...\n");
    return 2;
  }
  std::string error;
  const auto fonts = zarpo::LoadVgaFonts(zarpo::kConsoleFontDirectory, error);
  if (!fonts) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  FirstWaitBackend backend;
  zarpo::Platform platform(backend, backend);
  zarpo::Viewer viewer(platform);
  std::vector<std::string> arguments(argv + 2, argv + argc);
  if (!arguments.empty() && arguments.front() == "--list") {
    arguments.erase(arguments.begin());
    zarpo::RunListViewer(platform, viewer, arguments);
  } else {
    zarpo::RunQuickViewer(platform, viewer, arguments);
  }
  if (!backend.AtFirstWait()) return 1;
  const zarpo::ScreenBuffer& screen = *backend.AtFirstWait();
  for (const bool cursor_shown : {true, false}) {
    zarpo::RenderPhase phase;
    phase.CursorShown = cursor_shown;
    const zarpo::FileLook& look = backend.LookAtFirstWait();
    const zarpo::IndexedImage image = zarpo::RenderShownScreen(screen, *fonts, look, phase);
    zarpo::IndexedPicture picture = zarpo::PictureOf(image);
    picture.Palette = look.Palette.value_or(zarpo::kVgaPalette);  // the file's own colours
    const std::string path = std::string(argv[1]) + (cursor_shown ? "-cursor-on.png" : "-cursor-off.png");
    if (!zarpo::WritePngFile(path, picture, error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
