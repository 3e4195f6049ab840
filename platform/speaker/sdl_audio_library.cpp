#include "platform/speaker/sdl_audio_library.h"

#include <dlfcn.h>

namespace zarpo {

namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

// Never unloaded: SDL's threads and the other users of the library in the process (a window) may
// outlive the speaker.
bool SdlAudioLibrary::Load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  return library != nullptr && Resolve(library, "SDL_InitSubSystem", InitSubSystem) &&
         Resolve(library, "SDL_QuitSubSystem", QuitSubSystem) && Resolve(library, "SDL_WasInit", WasInit) &&
         Resolve(library, "SDL_OpenAudioDevice", OpenAudioDevice) &&
         Resolve(library, "SDL_CloseAudioDevice", CloseAudioDevice) &&
         Resolve(library, "SDL_PauseAudioDevice", PauseAudioDevice) &&
         Resolve(library, "SDL_GetAudioDeviceStatus", GetAudioDeviceStatus) &&
         Resolve(library, "SDL_TLSCleanup", TLSCleanup);
}

}  // namespace zarpo
