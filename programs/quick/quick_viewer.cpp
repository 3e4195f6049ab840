#include "programs/quick/quick_viewer.h"

#include "platform/cp437.h"
#include "programs/quick/filespec_matches.h"
#include "programs/quick/usage_screens.h"
#include "programs/quick/view_options.h"

namespace zarpo {

namespace {

constexpr long long kNotFoundPauseMs = 3000;

class QuickViewer {
 public:
  QuickViewer(Platform& platform, Viewer& viewer) : platform_(platform), viewer_(viewer) {}

  int Run(const std::vector<std::string>& arguments) {
    platform_.StopTone();
    if (arguments.empty()) {
      ShowUsage(platform_, Program::Quick);
      return 0;
    }
    if (AsksForUsage(arguments)) {
      ShowUsage(platform_, Program::Quick, UsageNote::None);
      return 0;
    }
    platform_.ClearWindow();
    for (const std::string& argument : arguments) {
      ParseSwitch(platform_, Program::Quick, argument, options_, rows_);
    }
    for (const std::string& argument : arguments) {
      if (quit_) break;  // Escape ends the whole run, later filespecs too
      if (!IsSwitch(argument)) ShowFilespec(argument);
    }
    RestoreRowMode(platform_, rows_);
    WriteClosingBanner();
    platform_.SetForeground(7);
    platform_.SetBackground(0);
    return failed_ ? 1 : 0;
  }

 private:
  void ShowFilespec(const std::string& argument) {
    if (argument == kStandardInputArgument) {
      viewer_.TakeStandardInput();
      if (Show("", kStandardInputName) == 1) quit_ = true;
      return;
    }
    const std::string filespec = CompleteFilespec(argument);
    const std::vector<FilespecMatch> matches = MatchFilespec(filespec, &viewer_.Packs());
    if (matches.empty()) {
      platform_.ConsoleWrite("\a\a");
      platform_.ConsoleWriteLine("Filespec Not Found -- " + ToScreenText(filespec));
      NoteNotFound(argument, filespec);
      platform_.PauseMs(kNotFoundPauseMs);
      return;
    }
    for (const FilespecMatch& match : matches) {
      if (quit_) break;
      if (match.IsReport()) {
        viewer_.ReportUnreadable(match.Path, match.ReportText());
        viewer_.LetTheReportBeRead();
        failed_ = true;
        continue;
      }
      if (Show(DirectoryPrefixOf(match.Path), match.Path.substr(DirectoryPrefixOf(match.Path).size())) == 1) {
        quit_ = true;
      }
    }
  }

  void NoteNotFound(const std::string& argument, const std::string& filespec) {
    failed_ = true;
    const NotFoundReport report = ReportOfNoMatch(argument, filespec);
    viewer_.NoteFailure(report.Name, report.Reason);
  }

  // A file that cannot be read for a reason of its own (an encrypted member, say) stays on the
  // screen for a while, as a pack that cannot be read does; every file that could not be opened
  // makes the run a failure.
  uint16_t Show(const std::string& prefix, const std::string& name) {
    const uint16_t result = viewer_.ViewAnsiFile(prefix, name, "", options_.BaudRate, options_.NonstopDelay,
                                                 options_.EscTranslate, options_.Nonstop, options_.PlayMusic,
                                                 options_.BlankScreen, options_.PromptAfterView);
    if (viewer_.OpenFailed()) failed_ = true;
    if (viewer_.UnreadableReported()) viewer_.LetTheReportBeRead();
    return result;
  }

  // The banner's row is cleared to its colours first, so that nothing of what the row held (the
  // last status line's "Press any key!") is left between its parts.
  void WriteClosingBanner() {
    const int row = platform_.ScreenRows();
    platform_.MoveCursor(1, row);
    platform_.SetBackground(1);
    platform_.SetForeground(14);
    platform_.ClearToLineEnd();
    ConsoleWriteHighlighted(platform_, 1, row, 15, 14, " ZARPO Quick 2.0   ~*~   ");
    ConsoleWriteHighlighted(platform_, 24, row, 15, 11, kMakersNotice);
    ConsoleWriteHighlighted(platform_, 59, row, 7, 12, "~\x02~ KELVORA ~\x02~ ");
  }

  Platform& platform_;
  Viewer& viewer_;
  ViewOptions options_;
  RowModeRecord rows_;
  bool quit_ = false;
  bool failed_ = false;  // a filespec matched nothing or a file could not be shown
};

}  // namespace

std::string CompleteFilespec(const std::string& argument) {
  if (argument == kStandardInputArgument) return argument;
  return argument.find('.') == std::string::npos ? argument + ".ANS" : argument;
}

std::string DirectoryPrefixOf(const std::string& filespec) {
  const size_t slash = filespec.rfind('/');
  return slash == std::string::npos ? std::string() : filespec.substr(0, slash + 1);
}

int RunQuickViewer(Platform& platform, Viewer& viewer, const std::vector<std::string>& arguments) {
  QuickViewer program(platform, viewer);
  return program.Run(arguments);
}

}  // namespace zarpo
