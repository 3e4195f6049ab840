#pragma once
// --info: the SAUCE records of the named files as text, for standard output, the line feed rule each
// file is shown with, and the look the window and the pictures draw it in. Every byte of a record
// and of a name is shown as its glyph, control bytes as "?", so that no record can act on the terminal.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_look.h"
#include "engine/formats/file_format.h"
#include "engine/line_feed.h"
#include "programs/quick/failure_report.h"

namespace zarpo {

// Whether the window and the pictures have a face of a code page at a height (16 for 25 rows, 8 for
// 43 and 50).
using FaceAvailable = std::function<bool(int code_page, int height)>;

// The lines that describe one file's record (or say that it has none), each ended by a newline.
std::string SauceInfoText(std::string_view name, const std::optional<SauceRecord>& record);

// The lines of the letter spacing, aspect and font that the choices and the record give a file in the
// window and the pictures, each with its reason.
std::string LookInfoText(const std::optional<SauceRecord>& record, const LookChoices& choices,
                         const FaceAvailable& available);

// Prints the records of the files that the arguments name, found as the quick viewer finds them
// (the default extension, wildcards, packs; switches are passed over). A filespec that matches
// nothing and a file that cannot be opened go to failures. Returns the exit code: 0, or 1 when
// anything went to failures.
// After each file's record, the line feed rule that the choice gives it, then its look.
int PrintSauceInfo(const std::vector<std::string>& arguments, std::FILE* out, FailureReport& failures,
                   LineFeedChoice line_feed = LineFeedChoice::Auto, const LookChoices& choices = {},
                   const FaceAvailable& available = {}, std::optional<FileFormat> format = std::nullopt);

}  // namespace zarpo
