/*
 * Collects one finished line for each failure and prints them together at the end. Viewers feed it
 * through the Collector hook, which holds a pointer to the report, so the report must outlive it.
 */
#include "programs/quick/failure_report.h"

#include <algorithm>

#include "platform/message_text.h"

namespace zarpo {

void FailureReport::Add(std::string_view name, std::string_view reason) {
  std::string line = program_name_ + ": " + MessageName(name) + ": " + MessageName(reason) + "\n";
  // Compared after MessageName, so names that come out alike count as one.
  if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(std::move(line));
}

std::function<void(const std::string&, const std::string&)> FailureReport::Collector() {
  return [this](const std::string& name, const std::string& reason) { Add(name, reason); };
}

std::string FailureReport::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line;
  return text;
}

void FailureReport::Print(std::FILE* out) const {
  const std::string text = Text();
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

// A higher code stays: 0 becomes 1, 2 remains 2.
int FailureReport::ExitCode(int run_code) const { return Empty() ? run_code : std::max(run_code, 1); }

}  // namespace zarpo
