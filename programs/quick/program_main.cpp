#include "programs/quick/program_main.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/headless/headless.h"
#include "platform/screen_text.h"
#include "platform/speaker/sdl_speaker.h"
#include "platform/terminal/terminal.h"
#include "programs/quick/usage_screens.h"

namespace zarpo {

namespace {

// The usage screen, drawn on a headless screen and printed as text: works without a terminal.
int PrintUsage(Program program) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  ShowUsage(platform, program);
  const std::string text = ScreenText(platform.Screen(), 1, 22);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int RunProgram(std::string_view name, Program program, int argc, char** argv, const ProgramBody& body) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string program_name(name);
  if (!arguments.empty() && arguments[0] == "--version") {
    std::printf("%s %s\n", program_name.c_str(), ZARPO_VERSION);
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--help") return PrintUsage(program);

  std::string error;
  std::unique_ptr<TerminalBackend> terminal = TerminalBackend::Start(error);
  if (!terminal) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
    return 1;
  }
  std::unique_ptr<Speaker> speaker = OpenSpeaker([&terminal] { return terminal->NowUs(); });
  terminal->SetBeforeBreakExit([&speaker] { speaker.reset(); });
  Platform platform(*terminal, *speaker);
  platform.SetFatalHandler([&](const std::string& message) {
    speaker.reset();
    terminal->Shutdown();
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), message.c_str());
    std::exit(2);
  });
  Viewer viewer(platform);
  const int code = body(platform, viewer, arguments);
  platform.PresentNow();
  speaker.reset();
  terminal->Shutdown();
  return code;
}

}  // namespace zarpo
