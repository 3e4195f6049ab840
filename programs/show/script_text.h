#pragma once
// Whether a file given as a slide show's script is text: its first 4 KiB hold no NUL byte, and at
// most a quarter of them are control bytes other than the line ends (and the tab, which belongs to
// a word). Any other byte is a printable character of code page 437.

#include <cstddef>
#include <string>
#include <string_view>

namespace zarpo {

inline constexpr size_t kScriptHeadBytes = 4096;

bool LooksLikeScriptText(std::string_view head);

// Reads the first kScriptHeadBytes of the file and tells whether they look like text; a file that
// cannot be read is not refused here (its opening reports it).
bool ScriptFileLooksLikeText(const std::string& path);

}  // namespace zarpo
