#pragma once
// The usage screens of the three programs, the console writer of tilde-marked texts, and the texts
// that the programs' title lines and closing banners share.

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "programs/quick/view_options.h"

namespace zarpo {

// The maker's notice after each title and in the closing banners.
inline constexpr std::string_view kMakersNotice = "Free art viewer by the ZARPO crew";

// Writes a tilde-marked text through the console: "~" toggles between the normal and the highlight
// foreground; the "~" is never shown and the background is not changed.
void ConsoleWriteHighlighted(Platform& platform, int x, int y, int highlight, int normal,
                             std::string_view text);

// Why the usage screen is shown: no parameters were given (the screen says so), or --help asked.
enum class UsageNote { NoParameters, None };

// Whether the first argument asks for the usage screen: exactly "/?", "/H" or "/h".
bool AsksForUsage(const std::vector<std::string>& arguments);
// Draws the program's usage screen (the caller then ends with exit code 0).
void ShowUsage(Platform& platform, Program program, UsageNote note = UsageNote::NoParameters);

}  // namespace zarpo
