#pragma once
// DOS-style wildcards, without regard to case: "*" matches any run of characters, "?" any one
// character; a pattern ending in ".*" also matches names without a dot ("*.*" matches every name).

#include <string_view>

namespace zarpo {

bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace zarpo
