#include "programs/show/slide_show.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/disk/directory_search.h"
#include "platform/disk/text_file.h"
#include "programs/quick/usage_screens.h"
#include "programs/quick/view_options.h"

namespace zarpo {

namespace {

constexpr long long kNoScriptPauseMs = 3000;
constexpr uint8_t kBell = 7;

bool IsOrdinaryFile(const std::string& name) {
  if (name.empty()) return false;
  DirectorySearch search;
  return search.FindFirstMatch(name, FileAttribute::Archive) == SearchStatus::Found;
}

class SlideShow {
 public:
  SlideShow(Platform& platform, Viewer& viewer) : platform_(platform), viewer_(viewer) {}

  int Run(const std::vector<std::string>& arguments) {
    platform_.StopTone();
    if (arguments.empty()) {
      ShowUsage(platform_, Program::Show);
      return 0;
    }
    first_argument_ = arguments.front();
    platform_.ClearWindow();
    for (const std::string& argument : arguments) {
      ParseSwitch(platform_, Program::Show, argument, options_, command_line_rows_);
    }
    if (!TakeScriptName(arguments)) return 0;
    if (!IsOrdinaryFile(script_name_)) {
      // Only switches on the command line: nothing names a script.
      platform_.ConsoleWrite("\a\a");
      platform_.ConsoleWriteLine("Filespec Not Found -- " + ToScreenText(first_argument_));
      platform_.PauseMs(kNoScriptPauseMs);
    } else if (!script_.Open(script_name_)) {
      // Found by the search but not readable as a text file (a wildcard name, a refused file).
      ReportMissingScript(script_name_);
      return 0;
    } else {
      ShowScript();
      script_.Close();
    }
    RestoreRowMode(platform_, command_line_rows_);
    WriteClosingBanner();
    platform_.SetForeground(7);
    platform_.SetBackground(0);
    return 0;
  }

 private:
  // Every path argument must name an ordinary file; the last one is the script.
  bool TakeScriptName(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
      if (IsSwitch(argument)) continue;
      if (!IsOrdinaryFile(argument)) {
        ReportMissingScript(argument);
        return false;
      }
      script_name_ = argument;
    }
    return true;
  }

  void ReportMissingScript(const std::string& name) {
    platform_.SetForeground(7);
    platform_.SetBackground(0);
    platform_.ClearWindow();
    RestoreRowMode(platform_, command_line_rows_);
    platform_.ConsoleWrite(kBell);
    platform_.ConsoleWriteLine("Could not find Slide Show INPUT file " + ToScreenText(name));
  }

  // Line after line, starting over after the last, until a display ends with Escape. A pass over
  // the script in which no line names a file ends the show, which would otherwise only go round.
  void ShowScript() {
    const ViewOptions command_line = options_;
    bool pass_named_a_file = false;
    while (!quit_) {
      std::string text;
      if (!script_.ReadLine(text) && script_.Failed()) {
        platform_.Fatal("cannot read " + script_name_ + ": " + script_.Error());
        return;
      }
      const ScriptLine line = SplitScriptLine(text);
      if (!line.FileName.empty()) {
        pass_named_a_file = true;
        ShowLine(line);
        options_ = command_line;
        DiscardWaitingKeys();
      }
      if (script_.AtEnd()) {
        if (!pass_named_a_file) break;
        script_.Reset();
        pass_named_a_file = false;
      }
    }
  }

  // The line's switches hold for its file only; a /C among them is switched back afterwards.
  void ShowLine(const ScriptLine& line) {
    RowModeRecord line_rows;
    for (const std::string& word : line.Switches) {
      ParseSwitch(platform_, Program::Show, word, options_, line_rows);
    }
    options_.PromptAfterView = false;
    const uint16_t result = viewer_.ViewAnsiFile(
        "", line.FileName, "", options_.BaudRate, options_.NonstopDelay, options_.EscTranslate,
        options_.Nonstop, options_.PlayMusic, options_.BlankScreen, options_.PromptAfterView);
    if (result == 1) quit_ = true;
    // A file inside a pack that cannot be read (encrypted, say) stays reported for a while.
    if (viewer_.UnreadableReported()) viewer_.LetTheReportBeRead();
    RestoreRowMode(platform_, line_rows);
  }

  // Keys that the display left unread; an extended key reads as two characters.
  void DiscardWaitingKeys() {
    while (platform_.KeyWaiting()) platform_.ReadKeyChar();
  }

  void WriteClosingBanner() {
    const int row = platform_.ScreenRows();
    platform_.MoveCursor(1, row);
    platform_.WriteHighlighted(1, row, 31, 30, " ZARPO Show 1.0    ~*~   ");
    platform_.WriteHighlighted(24, row, 31, 27, kMakersNotice);
    platform_.WriteHighlighted(60, row, 23, 28, "~\x02~ KELVORA ~\x02~ ");
  }

  Platform& platform_;
  Viewer& viewer_;
  ViewOptions options_;
  RowModeRecord command_line_rows_;
  std::string first_argument_;
  std::string script_name_;
  TextFile script_;
  bool quit_ = false;
};

}  // namespace

ScriptLine SplitScriptLine(std::string_view line) {
  ScriptLine result;
  bool first = true;
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) {
      std::string word(line.substr(start, end - start));
      if (first) {
        result.FileName = std::move(word);
        first = false;
      } else {
        result.Switches.push_back(std::move(word));
      }
    }
    start = end + 1;
  }
  return result;
}

int RunSlideShow(Platform& platform, Viewer& viewer, const std::vector<std::string>& arguments) {
  SlideShow program(platform, viewer);
  return program.Run(arguments);
}

}  // namespace zarpo
