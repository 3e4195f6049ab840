#pragma once
// DOS-style wildcards, without regard to case: "*" matches any run of characters, "?" any one
// character; a pattern ending in ".*" also matches names without a dot ("*.*" matches every name).

#include <string_view>

namespace zarpo {

bool WildcardMatch(std::string_view pattern, std::string_view name);

// The mask of every art file: the names whose extension is one of kArtExtensions, in any case. It
// reads as "*.ANS and more", so that a listing under it cannot be taken for one of *.ANS alone.
inline constexpr std::string_view kArtFilesMask = "*.ANS+";
inline constexpr std::string_view kArtExtensions[] = {"ANS", "BIN", "XB",  "ADF", "IDF", "TND",
                                                      "PCB", "AVT", "ASC", "NFO", "DIZ"};

}  // namespace zarpo
