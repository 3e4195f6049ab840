// The slide show's script line splitter on one line, and the line's switches as the show applies them.

#include <string>
#include <string_view>

#include "fuzz/fuzz_inputs.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "programs/quick/view_options.h"
#include "programs/show/slide_show.h"

namespace zarpo::fuzz {

namespace {

std::string WithoutBlanks(std::string_view line) {
  std::string kept;
  for (const char character : line) {
    if (character != ' ') kept += character;
  }
  return kept;
}

}  // namespace

void RunScriptLineInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const ScriptLine split = SplitScriptLine(line);

  // The words are the line's blank-free runs, in order, none of them empty.
  std::string joined = split.FileName;
  if (split.FileName.empty() && !split.Switches.empty()) FailCheck("switches without a file name");
  for (const std::string& word : split.Switches) {
    if (word.empty()) FailCheck("an empty word");
    joined += word;
  }
  if (joined.find(' ') != std::string::npos) FailCheck("a word holds a blank");
  if (joined != WithoutBlanks(line)) FailCheck("the words are not the line's characters");

  HeadlessBackend backend;
  Platform platform(backend, backend);
  ViewOptions options;
  RowModeRecord rows;
  for (const std::string& word : split.Switches) ParseSwitch(platform, Program::Show, word, options, rows);
  RestoreRowMode(platform, rows);
  if (options.PromptAfterView) FailCheck("a script line turned on the post-view menu");
}

}  // namespace zarpo::fuzz
