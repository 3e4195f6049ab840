/*
 * Fills tables of function pointers from zlib and libpng at run time, turning any failure into a
 * one-line message that names the package to install. Each Load opens its library, then resolves
 * the functions one after another and stops at the first that fails. The pointers may be called
 * only after Load has returned true.
 */
#include "platform/window/picture_libraries.h"

#include "platform/shared_library.h"

namespace zarpo {

namespace {

std::string MissingLibrary(const char* library, const char* package) {
  return std::string("cannot load ") + library + "; install the Debian package " + package;
}

}  // namespace

bool ZlibFunctions::Load(std::string& error) {
  void* library = OpenSharedLibrary("libz.so.1");
  // The null test has to come first, as && then keeps a failed open from reaching the lookups.
  const bool loaded = library != nullptr && ResolveFunction(library, "gzopen", Open) &&
                      ResolveFunction(library, "gzread", Read) && ResolveFunction(library, "gzerror", Error) &&
                      ResolveFunction(library, "gzclose", Close);
  // A library that opens but lacks a function gives the same message as one that cannot be opened;
  // on success error is left untouched.
  if (!loaded) error = MissingLibrary("zlib (libz.so.1)", "zlib1g");
  return loaded;
}

bool PngFunctions::Load(std::string& error) {
  void* library = OpenSharedLibrary("libpng16.so.16");
  // One missing name fails the whole load, so a caller need not test single pointers after true.
  const bool loaded =
      library != nullptr && ResolveFunction(library, "png_create_write_struct", CreateWriteStruct) &&
      ResolveFunction(library, "png_create_info_struct", CreateInfoStruct) &&
      ResolveFunction(library, "png_destroy_write_struct", DestroyWriteStruct) &&
      ResolveFunction(library, "png_set_longjmp_fn", SetLongjmpFn) &&
      ResolveFunction(library, "png_set_write_fn", SetWriteFn) && ResolveFunction(library, "png_get_io_ptr", GetIoPtr) &&
      ResolveFunction(library, "png_error", Error) && ResolveFunction(library, "png_set_user_limits", SetUserLimits) &&
      ResolveFunction(library, "png_set_IHDR", SetIhdr) && ResolveFunction(library, "png_set_PLTE", SetPlte) &&
      ResolveFunction(library, "png_set_filter", SetFilter) &&
      ResolveFunction(library, "png_set_compression_level", SetCompressionLevel) &&
      ResolveFunction(library, "png_set_packing", SetPacking) && ResolveFunction(library, "png_write_info", WriteInfo) &&
      ResolveFunction(library, "png_write_row", WriteRow) && ResolveFunction(library, "png_write_end", WriteEnd);
  if (!loaded) error = MissingLibrary("libpng (libpng16.so.16)", "libpng16-16");
  return loaded;
}

}  // namespace zarpo
