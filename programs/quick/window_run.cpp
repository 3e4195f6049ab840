#include "programs/quick/window_run.h"

#include <cstdio>
#include <memory>

#include "platform/window/vga_fonts.h"
#include "platform/window/window_backend.h"
#include "programs/quick/display_run.h"

namespace zarpo {

int RunInWindow(const std::string& program_name, int scale, const std::vector<std::string>& arguments,
                const ProgramBody& body, const LookChoices& look,
                const std::string& font_directory, LineFeedChoice line_feed,
                std::optional<FileFormat> format) {
  std::string error;
  const std::optional<VgaFonts> fonts = LoadVgaFonts(font_directory, error);
  std::unique_ptr<WindowBackend> window;
  // The window opens in the shape of the look that the options give every file (the window keeps its
  // size; a file of another shape is letterboxed in it).
  LookDecision opening = DecideFileLook(look, std::nullopt);
  if (fonts) window = WindowBackend::Start(*fonts, scale, program_name, error, opening.Look);
  if (!window) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
    return 1;
  }
  return RunOnDisplay(*window, program_name, arguments, body, look, line_feed, format);
}

}  // namespace zarpo
