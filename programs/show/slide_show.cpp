#include "programs/show/slide_show.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/disk/directory_search.h"
#include "platform/disk/open_failure.h"
#include "platform/disk/text_file.h"
#include "programs/quick/quick_viewer.h"
#include "programs/quick/usage_screens.h"
#include "programs/quick/view_options.h"
#include "programs/show/script_text.h"

namespace zarpo {

namespace {

constexpr long long kNoScriptPauseMs = 3000;
constexpr uint8_t kBell = 7;
constexpr int kEscape = 27;

bool IsOrdinaryFile(const std::string& name) {
  if (name.empty()) return false;
  DirectorySearch search;
  return search.FindFirstMatch(name, FileAttribute::Archive) == SearchStatus::Found;
}

// A name in a script stands for something in the current directory when anything there has it, or
// when it leads into a file there (a member of a pack).
bool NamesSomethingHere(const std::string& name) {
  for (size_t slash = name.find('/', 1); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    const std::string leading = name.substr(0, slash);
    if (!NameExists(leading)) return false;
    if (!NameExists(leading + "/")) return true;  // a file, not a directory: a pack
  }
  return NameExists(name);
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
    if (AsksForUsage(arguments)) {
      ShowUsage(platform_, Program::Show, UsageNote::None);
      return 0;
    }
    first_argument_ = arguments.front();
    platform_.ClearWindow();
    for (const std::string& argument : arguments) {
      ParseSwitch(platform_, Program::Show, argument, options_, command_line_rows_);
    }
    if (!TakeScriptName(arguments)) return 1;
    if (!IsOrdinaryFile(script_name_)) {
      // Only switches on the command line: nothing names a script.
      platform_.ConsoleWrite("\a\a");
      platform_.ConsoleWriteLine("Filespec Not Found -- " + ToScreenText(first_argument_));
      Fail(first_argument_, "no script was named");
      platform_.PauseMs(kNoScriptPauseMs);
    } else if (!ScriptFileLooksLikeText(script_name_)) {
      ReportScript(script_name_, "is not a text file", "Slide Show INPUT file is not text: ");
      return 1;
    } else if (!script_.Open(script_name_)) {
      // Found by the search but not readable as a text file (a wildcard name, a refused file).
      ReportScript(script_name_, WhyNotOpened(script_name_));
      return 1;
    } else {
      ShowScript();
      script_.Close();
    }
    RestoreRowMode(platform_, command_line_rows_);
    WriteClosingBanner();
    platform_.SetForeground(7);
    platform_.SetBackground(0);
    return failed_ ? 1 : 0;
  }

 private:
  // Every path argument must name an ordinary file; the last one is the script.
  bool TakeScriptName(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
      if (IsSwitch(argument)) continue;
      if (!IsOrdinaryFile(argument)) {
        ReportScript(argument, NameExists(argument) ? WhyNotOpened(argument) : "no such file");
        return false;
      }
      script_name_ = argument;
    }
    return true;
  }

  // The screen's report of a script that cannot be shown, and the report's.
  void ReportScript(const std::string& name, const std::string& reason,
                    std::string_view screen_text = "Could not find Slide Show INPUT file ") {
    platform_.SetForeground(7);
    platform_.SetBackground(0);
    platform_.ClearWindow();
    RestoreRowMode(platform_, command_line_rows_);
    platform_.ConsoleWrite(kBell);
    platform_.ConsoleWriteLine(std::string(screen_text) + ToScreenText(name));
    Fail(name, reason);
  }

  void Fail(const std::string& name, const std::string& reason) {
    failed_ = true;
    viewer_.NoteFailure(name, reason);
  }

  // Line after line, starting over after the last, until a display ends with Escape. A pass over
  // the script in which no file could be shown ends the show, which would otherwise only go round.
  void ShowScript() {
    const ViewOptions command_line = options_;
    bool pass_showed_a_file = false;
    int line_number = 0;
    while (!quit_) {
      std::string text;
      if (!script_.ReadLine(text) && script_.Failed()) {
        platform_.Fatal("cannot read " + script_name_ + ": " + script_.Error());
        return;
      }
      ++line_number;
      const ScriptLine line = SplitScriptLine(text);
      if (!line.FileName.empty()) {
        viewer_.SetReportContext(script_name_ + ": line " + std::to_string(line_number) + ": ");
        if (ShowLine(line)) {
          pass_showed_a_file = true;
          DiscardWaitingKeys();
        } else {
          failed_ = true;
          TakeKeysAfterReport();
        }
        viewer_.SetReportContext("");
        options_ = command_line;
      }
      if (script_.AtEnd()) {
        if (!pass_showed_a_file) {
          if (!failed_) Fail(script_name_, "names no file");
          break;
        }
        script_.Reset();
        line_number = 0;
        pass_showed_a_file = false;
      }
    }
  }

  // A relative name is looked up in the current directory first, then beside the script.
  std::string PathOfScriptName(const std::string& name) const {
    if (name.front() == '/' || NamesSomethingHere(name)) return name;
    const std::string beside = DirectoryPrefixOf(script_name_) + name;
    return beside != name && NamesSomethingHere(beside) ? beside : name;
  }

  // The line's switches hold for its file only; a /C among them is switched back afterwards.
  // Returns whether the file was shown.
  bool ShowLine(const ScriptLine& line) {
    RowModeRecord line_rows;
    for (const std::string& word : line.Switches) {
      ParseSwitch(platform_, Program::Show, word, options_, line_rows);
    }
    options_.PromptAfterView = false;
    const uint16_t result = viewer_.ViewAnsiFile(
        "", PathOfScriptName(line.FileName), "", options_.BaudRate, options_.NonstopDelay,
        options_.EscTranslate, options_.Nonstop, options_.PlayMusic, options_.BlankScreen,
        options_.PromptAfterView);
    if (result == 1) quit_ = true;
    // A file inside a pack that cannot be read (encrypted, say) stays reported for a while.
    if (viewer_.UnreadableReported()) viewer_.LetTheReportBeRead();
    RestoreRowMode(platform_, line_rows);
    return !viewer_.OpenFailed();
  }

  // Keys that the display left unread; an extended key reads as two characters.
  void DiscardWaitingKeys() {
    while (platform_.KeyWaiting()) platform_.ReadKeyChar();
  }

  // Keys typed while the reports of files that cannot be shown run: Escape ends the show there, as
  // it does in a display; any other key is used up.
  void TakeKeysAfterReport() {
    while (!quit_ && platform_.KeyWaiting()) {
      const int key = platform_.ReadKeyChar();
      if (key == kEscape) quit_ = true;
      if (key == 0 && platform_.KeyWaiting()) platform_.ReadKeyChar();  // an extended key's scan code
    }
  }

  // The banner's row is cleared to its colours first, so that nothing of what the row held (the
  // last status line's "Press any key!") is left between its parts.
  void WriteClosingBanner() {
    constexpr uint8_t kBannerAttribute = 30;  // yellow on blue
    const int row = platform_.ScreenRows();
    platform_.MoveCursor(1, row);
    platform_.FillArea(1, row, platform_.ScreenColumns(), row, kBannerAttribute, ' ');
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
  bool failed_ = false;  // something named could not be shown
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
