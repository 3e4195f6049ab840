/*
 * Turns a path into the spelling its directories hold. ResolvePath returns a path that exists
 * unchanged; otherwise it walks the components left to right, and FindIgnoringCase searches a
 * directory only when Exists fails for the component as written. Each lookup runs under the prefix
 * already corrected, so the order cannot be changed.
 */
#include "platform/disk/path_resolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <vector>

namespace zarpo {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// lstat does not follow links, so a link whose target is gone still counts as existing and keeps
// its spelling.
bool Exists(const std::string& path) {
  struct stat info{};
  return lstat(path.c_str(), &info) == 0;
}

// The first entry of directory (in byte order) equal to name ignoring case.
std::optional<std::string> FindIgnoringCase(const std::string& directory, std::string_view name) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view entry_name(entry->d_name);
    // readdir promises no order, so the least name wins: with README and ReadMe both present,
    // readme gives README.
    if (EqualsIgnoringCase(entry_name, name) && (!best || entry_name < *best)) {
      best = std::string(entry_name);
    }
  }
  closedir(listing);
  return best;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string ResolvePath(std::string_view path) {
  if (path.empty() || Exists(std::string(path))) return std::string(path);
  std::string resolved;
  size_t start = 0;
  while (start < path.size() && path[start] == '/') resolved += path[start++];
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    std::string candidate = resolved + std::string(component);
    if (!component.empty() && component != "." && component != ".." && !Exists(candidate)) {
      const std::string directory = resolved.empty() ? std::string(".") : resolved;
      if (auto found = FindIgnoringCase(directory, component)) candidate = resolved + *found;
    }
    // A component without a match goes in as written, and the later ones are then tried below it.
    resolved = std::move(candidate);
    while (end < path.size() && path[end] == '/') resolved += path[end++];
    start = end;
  }
  return resolved;
}

}  // namespace zarpo
