#pragma once
// Packs by name, and the names of their members. A regular file is a pack when its name ends in one
// of the pack formats' extensions, without regard to case; nothing is read to tell. A member's stored
// name becomes a path inside the pack that never leaves it: "/" separates directories, and empty,
// "." and ".." components are dropped, so that absolute names and names that climb are taken from
// the pack's root.

#include <string>
#include <string_view>

namespace zarpo {

enum class PackFormat { None, Zip, Lha, Rar, SevenZip, Tar };

// The format a name's extension stands for (None for a name that is no pack's).
PackFormat PackFormatOf(std::string_view name);
inline bool IsPackName(std::string_view name) { return PackFormatOf(name) != PackFormat::None; }

// The stored name as a path inside the pack: components joined by "/", empty when none is left.
std::string MemberPath(std::string_view stored_name);

// A stored name as the program's names are (UTF-8): valid UTF-8 stays as it is, anything else is
// taken as code page 437, the PC's own character set, and turned into UTF-8 through its table.
std::string MemberNameText(std::string_view stored_name);
// A stored name that its format gives in code page 437 (a ZIP name without the Unicode flag), as UTF-8.
std::string Cp437NameText(std::string_view stored_name);

// The directory part of a member path ("" for one in the root) and its last component.
std::string_view MemberDirectory(std::string_view path);
std::string_view MemberBaseName(std::string_view path);

}  // namespace zarpo
