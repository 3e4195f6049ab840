#include "programs/quick/window_run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/speaker/sdl_speaker.h"
#include "platform/window/vga_fonts.h"
#include "platform/window/window_backend.h"

namespace zarpo {

int RunInWindow(const std::string& program_name, int scale, const std::vector<std::string>& arguments,
                const ProgramBody& body, BlinkChoice blink,
                const std::string& font_directory) {
  std::string error;
  const std::optional<VgaFonts> fonts = LoadVgaFonts(font_directory, error);
  std::unique_ptr<WindowBackend> window;
  if (fonts) window = WindowBackend::Start(*fonts, scale, program_name, error);
  if (!window) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
    return 1;
  }
  std::unique_ptr<Speaker> speaker = OpenSpeaker([&window] { return window->NowUs(); });
  window->SetBeforeBreakExit([&speaker] { speaker.reset(); });
  Platform platform(*window, *speaker);
  platform.SetFatalHandler([&](const std::string& message) {
    speaker.reset();
    window->Shutdown();
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), message.c_str());
    std::exit(2);
  });
  Viewer viewer(platform);
  viewer.SetBlinkChoice(blink);
  const int code = body(platform, viewer, arguments);
  platform.PresentNow();
  speaker.reset();
  window->Shutdown();
  return code;
}

}  // namespace zarpo
