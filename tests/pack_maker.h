#pragma once
// Small packs for the tests, written with libarchive's writer: files, directories and links under
// any stored name (climbing and absolute ones too), encrypted when asked.

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <string>
#include <string_view>
#include <vector>

namespace zarpo {

struct PackEntrySpec {
  std::string Name;
  std::string Bytes;
  enum Kind { File, Directory, Link } Type = File;
  long long ModifiedSeconds = 946684800;  // 2000-01-01
};

// format: "zip", "tar", "tgz" (a tar through gzip), "7zip"; a passphrase encrypts every member (zip only); unicode_names
// stores the names as UTF-8 with the Unicode flag (zip only).
inline std::string MakePack(std::string_view format, const std::vector<PackEntrySpec>& entries,
                            const char* passphrase = nullptr, bool unicode_names = false) {
  // The names are taken in the thread's character set: UTF-8 for the Unicode ones.
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  const locale_t before = unicode_names ? uselocale(utf8) : static_cast<locale_t>(nullptr);
  struct archive* writer = archive_write_new();
  if (format == "zip") {
    archive_write_set_format_zip(writer);
  } else if (format == "7zip") {
    archive_write_set_format_7zip(writer);
  } else {
    archive_write_set_format_pax_restricted(writer);
    if (format == "tgz") archive_write_add_filter_gzip(writer);
  }
  if (unicode_names) archive_write_set_options(writer, "zip:hdrcharset=UTF-8");
  if (passphrase != nullptr) {
    archive_write_set_options(writer, "zip:encryption=zipcrypt");
    archive_write_set_passphrase(writer, passphrase);
  }
  std::vector<char> buffer(16 * 1024 * 1024 + 65536);
  size_t used = 0;
  archive_write_set_bytes_in_last_block(writer, 1);
  archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
  for (const PackEntrySpec& spec : entries) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, spec.Name.c_str());
    archive_entry_set_mtime(entry, spec.ModifiedSeconds, 0);
    if (spec.Type == PackEntrySpec::Directory) {
      archive_entry_set_filetype(entry, AE_IFDIR);
      archive_entry_set_perm(entry, 0755);
    } else if (spec.Type == PackEntrySpec::Link) {
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_copy_symlink(entry, spec.Bytes.c_str());
      archive_entry_set_perm(entry, 0777);
    } else {
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_size(entry, static_cast<la_int64_t>(spec.Bytes.size()));
    }
    archive_write_header(writer, entry);
    if (spec.Type == PackEntrySpec::File) archive_write_data(writer, spec.Bytes.data(), spec.Bytes.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  if (unicode_names) uselocale(before);
  freelocale(utf8);
  return std::string(buffer.data(), used);
}

// The pack with every stored copy of a name replaced by another of the same length (a name with
// bytes that the writer would not store as they are, such as code page 437 ones).
inline std::string ReplaceStoredName(std::string pack, std::string_view from, std::string_view to) {
  for (size_t at = pack.find(from); at != std::string::npos; at = pack.find(from, at + to.size())) {
    pack.replace(at, from.size(), to);
  }
  return pack;
}

// A pack of the kinds of entries that art packs hold, and some that they should not: a
// subdirectory, absolute and climbing names, a link, a duplicate name, an empty directory, a
// non-art member, a pack inside the pack (with one more inside that) and a hidden name.
inline std::vector<PackEntrySpec> ArtPackEntries() {
  const std::string inner = MakePack("zip", {{"IN.ANS", "inner art"}, {"DEEP.ZIP", MakePack("zip", {{"D.ANS", "d"}})}});
  return {{"LOGO.ANS", "logo bytes"},
          {"SUB/X.ANS", "x in sub"},
          {"/ABS.ANS", "absolute"},
          {"../../UP.ANS", "climbing"},
          {"LINK.ANS", "LOGO.ANS", PackEntrySpec::Link},
          {"LOGO.ANS", "second logo"},
          {"EMPTY", "", PackEntrySpec::Directory},
          {"README.TXT", "not art"},
          {"INNER.ZIP", inner},
          {".HIDDEN.ANS", "h"}};
}

struct NamedPack {
  std::string Name;  // the pack's file name, whose extension gives its format
  std::string Bytes;
};

// The small packs of the tests, one of each kind: the art pack above, code page and Unicode names,
// an encrypted member, a pack cut short, a tar, a compressed tar and a 7z, and a member that
// inflates a thousandfold.
// The fuzz target on packs starts from these too.
inline std::vector<NamedPack> SmallPacks() {
  const std::string two = MakePack("zip", {{"ONE.ANS", std::string(3000, 'a')}, {"TWO.ANS", std::string(3000, 'b')}});
  return {
      {"art.zip", MakePack("zip", ArtPackEntries())},
      {"cp437.zip", ReplaceStoredName(MakePack("zip", {{"CPX.ANS", "cp"}}), "CPX.ANS", "CP\x8e.ANS")},
      {"utf8.zip", MakePack("zip", {{"UTF\xc3\x84.ANS", "utf"}}, nullptr, true)},
      {"locked.zip", MakePack("zip", {{"SECRET.ANS", "hidden art"}}, "password")},
      {"cut.zip", two.substr(0, two.size() / 2)},
      {"t.tar", MakePack("tar", {{"SUB/T.ANS", "tar art"}, {"../UP.ANS", "up"}})},
      {"t.tgz", MakePack("tgz", {{"A.ANS", "a"}, {"ZEROS.ANS", std::string(1 << 16, '\0')}, {"Z.ANS", "z"}})},
      {"s.7z", MakePack("7zip", {{"S.ANS", "seven"}, {"DIR/D.ANS", "in a folder"}})},
      {"zeros.zip", MakePack("zip", {{"ZEROS.ANS", std::string(1 << 20, '\0')}})},
  };
}

}  // namespace zarpo
