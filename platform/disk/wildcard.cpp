#include "platform/disk/wildcard.h"

namespace zarpo {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(std::string_view name, std::string_view tail) {
  if (name.size() < tail.size()) return false;
  name.remove_prefix(name.size() - tail.size());
  for (size_t at = 0; at < tail.size(); ++at) {
    if (Lower(name[at]) != Lower(tail[at])) return false;
  }
  return true;
}

// Iterative glob match with one back-tracking point, linear in practice and never recursive.
bool GlobMatch(std::string_view pattern, std::string_view name) {
  // The common mask of one star and a plain tail ("*.ANS"): the names that end in the tail.
  if (!pattern.empty() && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos) {
    return EndsWithIgnoringCase(name, pattern.substr(1));
  }
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.size() == kArtFilesMask.size() && EndsWithIgnoringCase(pattern, kArtFilesMask)) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    for (const std::string_view extension : kArtExtensions) {
      if (name.size() - dot - 1 == extension.size() && EndsWithIgnoringCase(name, extension)) return true;
    }
    return false;
  }
  // Stars then ".*" ("*.*") match every name: one with a dot at that dot, one without by the rule below.
  const size_t stars = pattern.find_first_not_of('*');
  if (stars > 0 && stars != std::string_view::npos && pattern.substr(stars) == ".*") return true;
  if (GlobMatch(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

}  // namespace zarpo
