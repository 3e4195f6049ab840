/*
 * Fills a table of function pointers from the system's libarchive at run time, so that pack
 * reading can call the library without being linked to it. Loading is all or nothing: the caller
 * goes by the one result and then calls through the fields.
 */
#include "platform/disk/archive_library.h"

#include "platform/shared_library.h"

namespace zarpo {

bool ArchiveLibrary::Load() {
  // The number in the name is the library's binary interface, and the fields take their types from
  // the archive headers at build time; the two have to agree.
  void* library = OpenSharedLibrary("libarchive.so.13");
  // The chain stops at the first name that is not found, so after false the later fields are still
  // null on a fresh object, even if earlier ones were set. A library without one format, such as
  // RAR5, therefore fails as a whole. The compiler cannot check a quoted name against its field,
  // so a new function needs its declaration in the header and a matching pair here.
  return library != nullptr && ResolveFunction(library, "archive_read_new", ReadNew) &&
         ResolveFunction(library, "archive_read_free", ReadFree) &&
         ResolveFunction(library, "archive_read_support_filter_all", SupportFilterAll) &&
         ResolveFunction(library, "archive_read_support_format_zip_seekable", SupportZipSeekable) &&
         ResolveFunction(library, "archive_read_support_format_lha", SupportLha) &&
         ResolveFunction(library, "archive_read_support_format_rar", SupportRar) &&
         ResolveFunction(library, "archive_read_support_format_rar5", SupportRar5) &&
         ResolveFunction(library, "archive_read_support_format_7zip", Support7zip) &&
         ResolveFunction(library, "archive_read_support_format_tar", SupportTar) &&
         ResolveFunction(library, "archive_read_support_format_gnutar", SupportGnutar) &&
         ResolveFunction(library, "archive_read_set_options", SetOptions) &&
         ResolveFunction(library, "archive_read_set_callback_data", SetCallbackData) &&
         ResolveFunction(library, "archive_read_set_read_callback", SetReadCallback) &&
         ResolveFunction(library, "archive_read_set_seek_callback", SetSeekCallback) &&
         ResolveFunction(library, "archive_read_set_skip_callback", SetSkipCallback) &&
         ResolveFunction(library, "archive_read_open1", Open1) &&
         ResolveFunction(library, "archive_read_next_header", NextHeader) &&
         ResolveFunction(library, "archive_read_data", ReadData) &&
         ResolveFunction(library, "archive_filter_code", FilterCode) &&
         ResolveFunction(library, "archive_format", Format) &&
         ResolveFunction(library, "archive_read_has_encrypted_entries", HasEncryptedEntries) &&
         ResolveFunction(library, "archive_error_string", ErrorString) &&
         ResolveFunction(library, "archive_entry_pathname", EntryPathname) &&
         ResolveFunction(library, "archive_entry_filetype", EntryFiletype) &&
         ResolveFunction(library, "archive_entry_size", EntrySize) &&
         ResolveFunction(library, "archive_entry_size_is_set", EntrySizeIsSet) &&
         ResolveFunction(library, "archive_entry_mtime", EntryMtime) &&
         ResolveFunction(library, "archive_entry_is_encrypted", EntryIsEncrypted);
}

}  // namespace zarpo
