#pragma once
// Why a name could not be opened as a file to show, in the words that the programs' reports on
// standard error use: "no such file", "is a directory", "permission denied", ...

#include <string>

namespace zarpo {

// What WhyNotOpened says of a regular file that can be read.
inline constexpr const char* kReadable = "cannot be read";

// Looks the name up again (without regard to case, as every open does) and says what stands in the
// way of reading it as a regular file (kReadable when nothing does any more).
std::string WhyNotOpened(const std::string& path);

// Whether the name, as written (without regard to case), stands for anything on disk: a file of any
// kind or a directory, readable or not.
bool NameExists(const std::string& path);

}  // namespace zarpo
