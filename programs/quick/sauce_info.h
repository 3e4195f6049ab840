#pragma once
// --info: the SAUCE records of the named files as text, for standard output, and the line feed rule
// each file is shown with. Every byte of a record
// and of a name is shown as its glyph, control bytes as "?", so that no record can act on the terminal.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_feed.h"
#include "engine/sauce.h"

namespace zarpo {

// The lines that describe one file's record (or say that it has none), each ended by a newline.
std::string SauceInfoText(std::string_view name, const std::optional<SauceRecord>& record);

// Prints the records of the files that the arguments name (wildcards match as in a directory search;
// switches are passed over). A file that cannot be opened is named on errors. Returns the exit code:
// 0, or 1 when a file could not be opened.
// After each file's record, the line feed rule that the choice gives it.
int PrintSauceInfo(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* errors,
                   LineFeedChoice line_feed = LineFeedChoice::Auto);

}  // namespace zarpo
