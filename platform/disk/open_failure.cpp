/*
 * Turns a failed open into a short reason by looking the resolved name up afresh, so the answer
 * describes the disk as it is now.
 */
#include "platform/disk/open_failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/disk/path_resolve.h"

namespace zarpo {

namespace {

std::string SystemReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    default:
      break;
  }
  std::string text = std::strerror(error);
  // Lowers the first letter to fit the fixed phrases: "Input/output error" becomes "input/output
  // error".
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string WhyNotOpened(const std::string& path) {
  if (path.empty()) return "no such file";
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  if (stat(resolved.c_str(), &info) != 0) return SystemReason(errno);
  // The kind is tested before access, so an unreadable directory is still reported as a directory.
  if (S_ISDIR(info.st_mode)) return "is a directory";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (access(resolved.c_str(), R_OK) != 0) return SystemReason(errno);
  return kReadable;
}

bool NameExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  // lstat does not follow a final link, so a dangling link counts as existing.
  return lstat(ResolvePath(path).c_str(), &info) == 0;
}

}  // namespace zarpo
