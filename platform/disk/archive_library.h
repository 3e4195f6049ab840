#pragma once
// libarchive's reading functions, loaded from the shared library when a pack is first read. Linked,
// it would be loaded (with the compression libraries it depends on) at every start of every program;
// loaded here, a run that never meets a pack never loads it.

#include <archive.h>
#include <archive_entry.h>

namespace zarpo {

class ArchiveLibrary {
 public:
  // Loads the system's libarchive and the functions below; false when the library or one of them is
  // missing. The library stays loaded for the rest of the process.
  bool Load();

  decltype(&archive_read_new) ReadNew = nullptr;
  decltype(&archive_read_free) ReadFree = nullptr;
  decltype(&archive_read_support_filter_all) SupportFilterAll = nullptr;
  decltype(&archive_read_support_format_zip_seekable) SupportZipSeekable = nullptr;
  decltype(&archive_read_support_format_lha) SupportLha = nullptr;
  decltype(&archive_read_support_format_rar) SupportRar = nullptr;
  decltype(&archive_read_support_format_rar5) SupportRar5 = nullptr;
  decltype(&archive_read_support_format_7zip) Support7zip = nullptr;
  decltype(&archive_read_support_format_tar) SupportTar = nullptr;
  decltype(&archive_read_support_format_gnutar) SupportGnutar = nullptr;
  decltype(&archive_read_set_options) SetOptions = nullptr;
  decltype(&archive_read_set_callback_data) SetCallbackData = nullptr;
  decltype(&archive_read_set_read_callback) SetReadCallback = nullptr;
  decltype(&archive_read_set_seek_callback) SetSeekCallback = nullptr;
  decltype(&archive_read_set_skip_callback) SetSkipCallback = nullptr;
  decltype(&archive_read_open1) Open1 = nullptr;
  decltype(&archive_read_next_header) NextHeader = nullptr;
  decltype(&archive_read_data) ReadData = nullptr;
  decltype(&archive_filter_code) FilterCode = nullptr;
  decltype(&archive_format) Format = nullptr;
  decltype(&archive_read_has_encrypted_entries) HasEncryptedEntries = nullptr;
  decltype(&archive_error_string) ErrorString = nullptr;
  decltype(&archive_entry_pathname) EntryPathname = nullptr;
  decltype(&archive_entry_filetype) EntryFiletype = nullptr;
  decltype(&archive_entry_size) EntrySize = nullptr;
  decltype(&archive_entry_size_is_set) EntrySizeIsSet = nullptr;
  decltype(&archive_entry_mtime) EntryMtime = nullptr;
  decltype(&archive_entry_is_encrypted) EntryIsEncrypted = nullptr;
};

}  // namespace zarpo
