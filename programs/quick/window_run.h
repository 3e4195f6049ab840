#pragma once
// --window: the program in a desktop window that shows the PC screen as a VGA card did.

#include <string>

#include "programs/quick/program_main.h"

namespace zarpo {

// Runs the program body in a window (scale 0: the largest whole multiple of the picture that fits).
// Without a display or fonts: one line on standard error, and 1.
int RunInWindow(const std::string& program_name, int scale, const std::vector<std::string>& arguments,
                const ProgramBody& body, const LookChoices& look,
                const std::string& font_directory, LineFeedChoice line_feed = LineFeedChoice::Auto,
                std::optional<FileFormat> format = std::nullopt);

}  // namespace zarpo
