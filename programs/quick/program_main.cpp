/*
 * Parses the long options and then takes one of several ways to run, the first that applies. A
 * refused command line, --help, --version and --info come to an end without calling the program's
 * body. Otherwise the body runs for PNG pictures, in a window or on the terminal, tried in that
 * order. The terminal is started only on the last way, so the others do not depend on it.
 */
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

// Differs from the 1 that is returned when the terminal cannot be started, so a caller can tell a
// mistyped option from a failed run.
constexpr int kRefusedCommandLine = 2;

// Leading blanks are skipped; a blank row has no first character and is no switch line.
bool IsSwitchLine(const std::string& line) {
  const size_t start = line.find_first_not_of(' ');
  return start != std::string::npos && line[start] == '/';
}

// The usage screen, drawn on a headless screen and printed as text down to its last line, then the
// long options that the program takes: works without a terminal. A blank row between two switch
// lines (where the list viewer's screen leaves out /N) is left out.
int PrintHelp(Program program) {
  HeadlessBackend backend;
  Platform platform(backend, backend);
  ShowUsage(platform, program, UsageNote::None);
  const ScreenBuffer& screen = platform.Screen();
  // Rows count from 1. The search goes up from the bottom past empty rows and stops at row 1 at
  // the latest.
  int last_row = screen.Rows();
  while (last_row > 1 && ScreenRowText(screen, last_row).empty()) --last_row;
  std::string text;
  for (int row = 1; row <= last_row; ++row) {
    const std::string line = ScreenRowText(screen, row);
    // The bounds on row keep both neighbours on the printed part of the screen. A gap is dropped
    // only when it is a single row; two blank rows in a row both stay.
    const bool gap_in_switches = line.empty() && row > 1 && row < last_row &&
                                 IsSwitchLine(ScreenRowText(screen, row - 1)) &&
                                 IsSwitchLine(ScreenRowText(screen, row + 1));
    if (!gap_in_switches) text += line + "\n";
  }
  text += "\n" + LongOptionsHelp(program);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

// The first element of argv is the program's own name and is skipped, so argc has to be at least
// 1.
int RunProgram(std::string_view name, Program program, int argc, char** argv, const ProgramBody& body) {
  const std::string program_name(name);
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), program);
  if (!line.Error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), line.Error.c_str());
    return kRefusedCommandLine;
  }
  const LongOptions& options = line.Options;
  // Help is tested first, so it wins when --version is given too.
  if (options.Help) return PrintHelp(program);
  if (options.Version) {
    std::printf("%s %s\n", program_name.c_str(), ZARPO_VERSION);
    return 0;
  }
  if (options.Info) {
    VgaFonts fonts;  // only the code pages' faces, each read when first asked about
    fonts.Directory = kConsoleFontDirectory;
    FailureReport failures(program_name);
    const int code = PrintSauceInfo(line.Arguments, stdout, failures, options.LineFeed, options.Look,
                                    [&fonts](int code_page, int height) { return fonts.HasFace(code_page, height); },
                                    options.Format);
    // Flushed before the failures are printed, so that the records come first when both streams
    // end in the same place.
    std::fflush(stdout);
    failures.Print(stderr);
    return code;
  }
  // Tested before --window, which therefore has no effect together with --png; the palette choice
  // is not passed on either.
  if (!options.Png.empty()) {
    return RunPicturesToPng(program_name, options.Png, line.Arguments, body, options.Look,
                            kConsoleFontDirectory, options.LineFeed, options.Format, options.Thumbnail);
  }
  if (options.Window) {
    return RunInWindow(program_name, options.Scale, line.Arguments, body, options.Look, kConsoleFontDirectory,
                       options.LineFeed, options.Format);
  }

  std::string error;
  // The pointer owns the terminal until RunOnDisplay has returned, and it is released on leaving
  // this function.
  std::unique_ptr<TerminalBackend> terminal = TerminalBackend::Start(options.Palette, error);
  if (!terminal) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
    return 1;
  }
  return RunOnDisplay(*terminal, program_name, line.Arguments, body, options.Look, options.LineFeed,
                      options.Format);
}

}  // namespace zarpo
