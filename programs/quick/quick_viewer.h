#pragma once
// The quick viewer: shows every file that matches the filespecs of its command line, then writes its
// closing banner on the last row.

#include <string>
#include <vector>

#include "engine/viewer.h"
#include "platform/platform.h"

namespace zarpo {

// Runs the whole program on the given platform; returns the exit code (always 0).
int RunQuickViewer(Platform& platform, Viewer& viewer, const std::vector<std::string>& arguments);

// The filespec that stands for standard input, shown as one file under the name kStandardInputName.
constexpr const char* kStandardInputArgument = "-";
constexpr const char* kStandardInputName = "STDIN";

// The filespec as searched: ".ANS" added when it holds no period anywhere ("-" stays as it is).
std::string CompleteFilespec(const std::string& argument);

// Everything up to and including the last "/" (empty when there is none).
std::string DirectoryPrefixOf(const std::string& filespec);

}  // namespace zarpo
