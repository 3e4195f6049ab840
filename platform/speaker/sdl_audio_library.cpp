#include "platform/speaker/sdl_audio_library.h"

#include "platform/shared_library.h"

namespace zarpo {

// Never unloaded: SDL's threads and the other users of the library in the process (a window) may
// outlive the speaker.
bool SdlAudioLibrary::Load() {
  void* library = OpenSdlLibrary();
  return library != nullptr && ResolveFunction(library, "SDL_InitSubSystem", InitSubSystem) &&
         ResolveFunction(library, "SDL_QuitSubSystem", QuitSubSystem) &&
         ResolveFunction(library, "SDL_WasInit", WasInit) &&
         ResolveFunction(library, "SDL_OpenAudioDevice", OpenAudioDevice) &&
         ResolveFunction(library, "SDL_CloseAudioDevice", CloseAudioDevice) &&
         ResolveFunction(library, "SDL_PauseAudioDevice", PauseAudioDevice) &&
         ResolveFunction(library, "SDL_GetAudioDeviceStatus", GetAudioDeviceStatus) &&
         ResolveFunction(library, "SDL_TLSCleanup", TLSCleanup);
}

}  // namespace zarpo
