#pragma once
// A program's run on a back end that shows the screen to the user (the terminal or a window): the
// speaker opened beside it, a fatal report and a break that close both first, the program's body,
// and everything put back at its end; then the files that could not be shown, on standard error.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/speaker/sdl_speaker.h"
#include "programs/quick/failure_report.h"
#include "programs/quick/program_main.h"

namespace zarpo {

// DisplayBackend: a Backend with NowUs, SetBeforeBreakExit and Shutdown.
template <typename DisplayBackend>
int RunOnDisplay(DisplayBackend& display, const std::string& program_name, const std::vector<std::string>& arguments,
                 const ProgramBody& body, const LookChoices& look,
                 LineFeedChoice line_feed = LineFeedChoice::Auto,
                 std::optional<FileFormat> format = std::nullopt) {
  std::unique_ptr<Speaker> speaker = OpenSpeaker([&display] { return display.NowUs(); });
  display.SetBeforeBreakExit([&speaker] { speaker.reset(); });
  Platform platform(display, *speaker);
  platform.SetFatalHandler([&](const std::string& message) {
    speaker.reset();
    display.Shutdown();
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), message.c_str());
    std::exit(2);
  });
  FailureReport failures(program_name);
  Viewer viewer(platform);
  viewer.SetLookChoices(look);
  viewer.SetLineFeedChoice(line_feed);
  viewer.SetFormatChoice(format);
  viewer.SetUnreadableReport(failures.Collector());
  const int code = body(platform, viewer, arguments);
  platform.PresentNow();
  speaker.reset();
  display.Shutdown();
  failures.Print(stderr);
  return failures.ExitCode(code);
}

}  // namespace zarpo
