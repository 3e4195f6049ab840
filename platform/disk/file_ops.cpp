#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // renameat2 and RENAME_NOREPLACE
#endif

#include "platform/disk/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/disk/pack_place.h"
#include "platform/disk/path_resolve.h"

namespace zarpo {

namespace {

// For file systems without a no-replace rename: a new hard link refuses an existing name as well;
// the old name goes only once the new one holds the file.
bool MoveByLink(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) == 0) return true;
  unlink(to.c_str());  // back to the one name it had
  return false;
}

}  // namespace

bool DeleteShownFile(const std::string& path, dev_t device, ino_t inode) {
  if (path.empty() || PathEntersPack(path)) return false;
  // The name must still lead to the file that was shown (through a link, too: the link is the name
  // that goes, as with rm).
  struct stat info{};
  if (stat(path.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_dev != device || info.st_ino != inode) return false;
  return unlink(path.c_str()) == 0;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty() || PathEntersPack(from) || PathEntersPack(to)) return false;
  // The last component is resolved too: a name that exists in another case becomes that name,
  // which the rename then refuses like any existing one.
  const std::string target = ResolvePath(to);
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  return MoveByLink(from, target);
}

}  // namespace zarpo
