#pragma once
// Libraries loaded at run time by the parts that need them (SDL2 for the speaker and the window,
// zlib and libpng for the fonts and pictures): a run that needs none of them never loads them, nor
// the libraries they depend on. A library stays loaded for the rest of the process.

#include <dlfcn.h>

namespace zarpo {

// Loads the library (the system counts further loads); nullptr when it is missing.
inline void* OpenSharedLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

template <typename Function>
bool ResolveFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

inline void* OpenSdlLibrary() { return OpenSharedLibrary("libSDL2-2.0.so.0"); }

}  // namespace zarpo
