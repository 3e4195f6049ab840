#pragma once
// Outside text in the programs' own messages on standard output and standard error. Every file name,
// argument or record field that a message names passes through here, so that no text can act on the
// user's terminal (retitle it, move its cursor, change its modes).

#include <string>
#include <string_view>

namespace zarpo {

// A file name or argument (bytes, normally UTF-8) as it is printed: valid UTF-8 as it is, every
// control code point (C0, DEL, C1) and every byte that is not part of valid UTF-8 as "?".
std::string MessageName(std::string_view name);

// Text that is code page 437 by its format (SAUCE fields, names stored in packs) as UTF-8 through the
// code page 437 table, control bytes (0-31 and 127) as "?".
std::string MessageCp437(std::string_view cp437_text);

}  // namespace zarpo
