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
  const bool loaded = library != nullptr && ResolveFunction(library, "gzopen", Open) &&
                      ResolveFunction(library, "gzread", Read) && ResolveFunction(library, "gzerror", Error) &&
                      ResolveFunction(library, "gzclose", Close);
  if (!loaded) error = MissingLibrary("zlib (libz.so.1)", "zlib1g");
  return loaded;
}

bool PngFunctions::Load(std::string& error) {
  void* library = OpenSharedLibrary("libpng16.so.16");
  const bool loaded = library != nullptr && ResolveFunction(library, "png_image_write_to_memory", WriteToMemory) &&
                      ResolveFunction(library, "png_image_free", Free);
  if (!loaded) error = MissingLibrary("libpng (libpng16.so.16)", "libpng16-16");
  return loaded;
}

}  // namespace zarpo
