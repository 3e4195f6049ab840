/*
 * Works on names alone and keeps no state: the end of a file name is matched against a table to
 * give its pack format, and a stored member name becomes UTF-8 text and then a path. The text step
 * has to come before the path step, since splitting looks for "/" in the finished text. The
 * directory and base name functions then cut such a path at its last "/", returning views that
 * last only as long as the string they were given.
 */
#include "platform/disk/pack_names.h"

#include <array>

#include "platform/cp437.h"
#include "platform/disk/path_resolve.h"

namespace zarpo {

namespace {

struct PackExtension {
  std::string_view Tail;
  PackFormat Format;
};

// The tars compressed as a whole are read as tars through libarchive's filters.
constexpr std::array<PackExtension, 20> kPackExtensions = {{
    {".zip", PackFormat::Zip},      {".lha", PackFormat::Lha},       {".lzh", PackFormat::Lha},
    {".rar", PackFormat::Rar},      {".7z", PackFormat::SevenZip},   {".tar", PackFormat::Tar},
    {".tgz", PackFormat::Tar},      {".tbz", PackFormat::Tar},       {".tbz2", PackFormat::Tar},
    {".txz", PackFormat::Tar},      {".tzst", PackFormat::Tar},      {".tlz", PackFormat::Tar},
    {".tar.gz", PackFormat::Tar},   {".tar.bz2", PackFormat::Tar},   {".tar.xz", PackFormat::Tar},
    {".tar.zst", PackFormat::Tar},  {".tar.lz", PackFormat::Tar},    {".tar.lzma", PackFormat::Tar},
    {".tar.z", PackFormat::Tar},    {".taz", PackFormat::Tar},
}};

// A length of 0 from the decoder marks bytes that are not UTF-8; empty text counts as valid.
bool IsValidUtf8(std::string_view text) {
  char32_t code = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = DecodeUtf8(text, at, code);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

PackFormat PackFormatOf(std::string_view name) {
  for (const PackExtension& extension : kPackExtensions) {
    // The extension alone is a hidden file's name, not a pack's.
    if (name.size() <= extension.Tail.size()) continue;
    // The length check above keeps this subtraction from wrapping. No extension in the table is
    // the end of another, so the table's order does not change the answer.
    if (EqualsIgnoringCase(name.substr(name.size() - extension.Tail.size()), extension.Tail)) {
      return extension.Format;
    }
  }
  return PackFormat::None;
}

std::string MemberPath(std::string_view stored_name) {
  std::string path;
  size_t start = 0;
  while (start <= stored_name.size()) {
    size_t slash = stored_name.find('/', start);
    if (slash == std::string_view::npos) slash = stored_name.size();
    const std::string_view component = stored_name.substr(start, slash - start);
    // A ".." is dropped without taking back the component before it: "/a/../b//c" becomes "a/b/c".
    if (!component.empty() && component != "." && component != "..") {
      if (!path.empty()) path += '/';
      path += component;
    }
    start = slash + 1;
  }
  return path;
}

std::string MemberNameText(std::string_view stored_name) {
  if (IsValidUtf8(stored_name)) return std::string(stored_name);
  return Cp437NameText(stored_name);
}

std::string Cp437NameText(std::string_view stored_name) {
  std::string text;
  for (const char byte : stored_name) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test below
    // without this cast.
    const auto value = static_cast<uint8_t>(byte);
    if (value < 0x80) {
      text += byte;
    } else {
      AppendUtf8(text, GlyphOf(value));
    }
  }
  return text;
}

std::string_view MemberDirectory(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view MemberBaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace zarpo
