#pragma once
// --info: the SAUCE records of the named files as text, for standard output. Every byte of a record
// and of a name is shown as its glyph, control bytes as "?", so that no record can act on the terminal.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_look.h"

namespace zarpo {

// Whether the window and the pictures have a face of a code page at a height (16 for 25 rows, 8 for
// 43 and 50).
using FaceAvailable = std::function<bool(int code_page, int height)>;

// The lines that describe one file's record (or say that it has none), each ended by a newline, then
// the letter spacing, aspect and font that the choices and the record give, each with its reason.
std::string SauceInfoText(std::string_view name, const std::optional<SauceRecord>& record,
                          const LookChoices& choices = {}, const FaceAvailable& available = {});

// Prints the records of the files that the arguments name (wildcards match as in a directory search;
// switches are passed over). A file that cannot be opened is named on errors. Returns the exit code:
// 0, or 1 when a file could not be opened.
int PrintSauceInfo(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* errors,
                   const LookChoices& choices = {}, const FaceAvailable& available = {});

}  // namespace zarpo
