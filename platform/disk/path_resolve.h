#pragma once
// Names are resolved as DOS resolved them, without regard to case: a path component that does not
// exist as written is replaced by the first entry of its directory (in byte order) that equals it
// ignoring case.

#include <string>
#include <string_view>

namespace zarpo {

// The path with each component replaced by its existing spelling where one is found; components
// that are not found stay as written.
std::string ResolvePath(std::string_view path);

// ASCII case-insensitive equality.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zarpo
