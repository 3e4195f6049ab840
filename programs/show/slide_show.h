#pragma once
// The slide show: shows the files that its script names, each with the switches of its own line,
// starts over at the first line after the last, and ends only when the user ends a display with
// Escape; then writes its closing banner on the last row.

#include <string>
#include <string_view>
#include <vector>

#include "engine/viewer.h"
#include "platform/platform.h"

namespace zarpo {

// One script line taken apart: the file to show and the words after it.
struct ScriptLine {
  std::string FileName;                // empty when the line holds no word
  std::vector<std::string> Switches;  // every further word, in order
};

// Splits a line into words at blanks (only character 32; tabs belong to the word); empty words are
// ignored. The first word is the file name, taken unchanged.
ScriptLine SplitScriptLine(std::string_view line);

// Runs the whole program on the given platform; returns the exit code (always 0).
int RunSlideShow(Platform& platform, Viewer& viewer, const std::vector<std::string>& arguments);

}  // namespace zarpo
