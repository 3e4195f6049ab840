#pragma once
// What a run could not show, for standard error: one line "PROGRAM: NAME: reason" for each name and
// reason, however often they come up (a slide show goes round its script again and again). The lines
// are printed after the last screen has been written out, so that they are the last thing in the
// terminal, and they make the run's exit code 1.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zarpo {

class FailureReport {
 public:
  explicit FailureReport(std::string program_name) : program_name_(std::move(program_name)) {}

  // Notes that name could not be shown, and why ("no such file"); a name and reason noted before are
  // not noted again. Both pass through the message sanitizer.
  void Add(std::string_view name, std::string_view reason);
  // The same as a viewer's report hook (Viewer::SetUnreadableReport).
  std::function<void(const std::string&, const std::string&)> Collector();

  bool Empty() const { return lines_.empty(); }
  // Every line, each ended by a newline, in the order first noted.
  std::string Text() const;
  // Writes the lines to out (standard error) and flushes it.
  void Print(std::FILE* out) const;
  // A run's exit code with the report taken in: at least 1 once anything was noted.
  int ExitCode(int run_code) const;

 private:
  std::string program_name_;
  std::vector<std::string> lines_;
};

}  // namespace zarpo
