// The switch parser of every program on a command line of arguments.

#include <string_view>

#include "fuzz/fuzz_inputs.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "programs/quick/view_options.h"

namespace zarpo::fuzz {

namespace {

bool IsLineSpeed(uint16_t rate) {
  for (const uint16_t speed : {0, 300, 1200, 2400, 9600, 19200}) {
    if (rate == speed) return true;
  }
  return false;
}

// Called after each switch instead of once at the end, so a bad value is caught even when a later
// switch on the same line would replace it.
void CheckOptions(const Platform& platform, Program program, const ViewOptions& options) {
  if (!IsLineSpeed(options.BaudRate)) FailCheck("a line speed outside the table");
  if (options.EscTranslate == 255) FailCheck("translate byte 255");
  if (program == Program::Show && options.PromptAfterView) FailCheck("the slide show took /F");
  if (program == Program::List && options.Nonstop) FailCheck("the list viewer took /N");
  const int rows = platform.ScreenRows();
  if (rows != 25 && rows != 43 && rows != 50) FailCheck("a row count the adapter does not have");
}

void ParseCommandLine(Program program, int display_rows, std::string_view line) {
  HeadlessBackend backend;
  backend.SetMaxRows(display_rows);
  Platform platform(backend, backend);
  ViewOptions options;
  RowModeRecord rows;
  const int rows_at_start = platform.ScreenRows();
  for (;;) {
    // NUL bytes divide the arguments: "ab", NUL, "cd" makes two calls. An empty input, or a NUL at
    // the end, still makes a call with an empty word.
    const size_t end = line.find('\0');
    ParseSwitch(platform, program, line.substr(0, end), options, rows);
    CheckOptions(platform, program, options);
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  RestoreRowMode(platform, rows);
  // Judged only when the record holds the starting row count as the one to go back to; otherwise
  // there is nothing to compare with.
  if (rows.CondensedToggled && rows.RowsBeforeToggle == rows_at_start &&
      platform.ScreenRows() != rows_at_start) {
    FailCheck("the row mode was not put back");
  }
}

}  // namespace

void RunSwitchInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // Six runs of the same bytes, each with its own backend, platform, options and record, so that
  // no run sees what another left.
  for (const Program program : {Program::List, Program::Show, Program::Quick}) {
    for (const int display_rows : {25, 50}) ParseCommandLine(program, display_rows, line);
  }
}

}  // namespace zarpo::fuzz
