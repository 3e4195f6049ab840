#include "programs/quick/program_main.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/headless/headless.h"
#include "platform/screen_text.h"
#include "platform/terminal/terminal.h"
#include "platform/window/vga_fonts.h"
#include "programs/quick/display_run.h"
#include "programs/quick/png_run.h"
#include "programs/quick/sauce_info.h"
#include "programs/quick/usage_screens.h"
#include "programs/quick/window_run.h"

namespace zarpo {

namespace {

constexpr int kRefusedCommandLine = 2;

// The usage screen, drawn on a headless screen and printed as text down to its last line, then the
// long options: works without a terminal.
int PrintHelp(Program program) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  ShowUsage(platform, program, UsageNote::None);
  const ScreenBuffer& screen = platform.Screen();
  int last_row = screen.Rows();
  while (last_row > 1 && ScreenRowText(screen, last_row).empty()) --last_row;
  const std::string text = ScreenText(screen, 1, last_row) + "\n" + LongOptionsHelp();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int RunProgram(std::string_view name, Program program, int argc, char** argv, const ProgramBody& body) {
  const std::string program_name(name);
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.Error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), line.Error.c_str());
    return kRefusedCommandLine;
  }
  const LongOptions& options = line.Options;
  if (options.Help) return PrintHelp(program);
  if (options.Version) {
    std::printf("%s %s\n", program_name.c_str(), ZARPO_VERSION);
    return 0;
  }
  if (options.Info) {
    VgaFonts fonts;  // only the code pages' faces, each read when first asked about
    fonts.Directory = kConsoleFontDirectory;
    return PrintSauceInfo(line.Arguments, stdout, stderr, options.LineFeed, options.Look,
                          [&fonts](int code_page, int height) { return fonts.HasFace(code_page, height); },
                          options.Format);
  }
  if (!options.Png.empty()) {
    // Only the quick viewer comes to an end by itself; a slide show and a pick list wait for the user.
    if (program != Program::Quick) {
      std::fprintf(stderr, "%s: --png is an option of zarpoq only\n", program_name.c_str());
      return kRefusedCommandLine;
    }
    return RunPicturesToPng(program_name, options.Png, line.Arguments, body, options.Look,
                            kConsoleFontDirectory, options.LineFeed, options.Format, options.Thumbnail);
  }
  if (options.Window) {
    return RunInWindow(program_name, options.Scale, line.Arguments, body, options.Look, kConsoleFontDirectory,
                       options.LineFeed, options.Format);
  }

  std::string error;
  std::unique_ptr<TerminalBackend> terminal = TerminalBackend::Start(options.Palette, error);
  if (!terminal) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
    return 1;
  }
  return RunOnDisplay(*terminal, program_name, line.Arguments, body, options.Look, options.LineFeed,
                      options.Format);
}

}  // namespace zarpo
