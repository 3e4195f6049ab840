#include "platform/speaker/sdl_audio_library.h"

#include "platform/sdl_library.h"

namespace zarpo {

// Never unloaded: SDL's threads and the other users of the library in the process (a window) may
// outlive the speaker.
bool SdlAudioLibrary::Load() {
  void* library = OpenSdlLibrary();
  return library != nullptr && ResolveSdlFunction(library, "SDL_InitSubSystem", InitSubSystem) &&
         ResolveSdlFunction(library, "SDL_QuitSubSystem", QuitSubSystem) &&
         ResolveSdlFunction(library, "SDL_WasInit", WasInit) &&
         ResolveSdlFunction(library, "SDL_OpenAudioDevice", OpenAudioDevice) &&
         ResolveSdlFunction(library, "SDL_CloseAudioDevice", CloseAudioDevice) &&
         ResolveSdlFunction(library, "SDL_PauseAudioDevice", PauseAudioDevice) &&
         ResolveSdlFunction(library, "SDL_GetAudioDeviceStatus", GetAudioDeviceStatus) &&
         ResolveSdlFunction(library, "SDL_TLSCleanup", TLSCleanup);
}

}  // namespace zarpo
