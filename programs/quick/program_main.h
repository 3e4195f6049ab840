#pragma once
// What every program's main does around its own work: the long options (long_options.h), taking over
// the terminal, opening the speaker, and putting everything back on every way out. The program's body
// gets the arguments that follow the long options.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/viewer.h"
#include "platform/platform.h"
#include "programs/quick/long_options.h"
#include "programs/quick/view_options.h"

namespace zarpo {

using ProgramBody = std::function<int(Platform&, Viewer&, const std::vector<std::string>&)>;

int RunProgram(std::string_view name, Program program, int argc, char** argv, const ProgramBody& body);

}  // namespace zarpo
