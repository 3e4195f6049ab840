#pragma once
// SDL2's audio functions, loaded from the shared library when the speaker first needs them. Linking
// SDL2 would load it, and every library it depends on (X11, Wayland, the sound servers' clients), at
// every start of every program, music or not; loaded here, a run without a tone never loads it.

#include <SDL.h>

namespace zarpo {

class SdlAudioLibrary {
 public:
  // Loads the system's SDL2 library and its audio functions; false when the library or one of the
  // functions is missing. The library stays loaded for the rest of the process.
  bool Load();

  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_WasInit) WasInit = nullptr;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
  decltype(&SDL_TLSCleanup) TLSCleanup = nullptr;  // what SDL keeps for the calling thread
};

}  // namespace zarpo
