#pragma once
// Deleting and renaming a file by name, so that nothing is ever lost: a delete removes only the
// file that was shown, and a rename never replaces a file that exists. Nothing inside a pack is ever
// deleted or renamed.

#include <sys/types.h>

#include <string>

namespace zarpo {

// Removes path only while it still names the regular file identified by device and inode (the file
// that was opened under that name); a name that now names a directory, another file or nothing is
// left alone. True when the file was removed.
bool DeleteShownFile(const std::string& path, dev_t device, ino_t inode);

// Gives the file named from the name to. The directories of to are resolved without regard to
// case; a to that exists, also one that differs from an existing name only in case, makes the
// rename fail, and no existing file is ever replaced. True when the file was renamed.
bool RenameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace zarpo
