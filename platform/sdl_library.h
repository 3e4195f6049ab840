#pragma once
// The system's SDL2 library, loaded at run time by the parts that use it (the speaker, the window):
// a run that needs neither never loads it, nor the many libraries it depends on.

#include <dlfcn.h>

namespace zarpo {

// Loads the library (once for the process; the system counts further loads); nullptr when missing.
inline void* OpenSdlLibrary() { return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL); }

template <typename Function>
bool ResolveSdlFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace zarpo
