#pragma once
// SDL2's video functions, loaded from the shared library when a window is opened. Linking SDL2 would
// load it, and every library it depends on (X11, Wayland, the sound servers' clients), at every start
// of every program; loaded here, only a run with a window pays for it.

#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;  // SDL_syswm.h, which brings the window systems' headers along

namespace zarpo {

class SdlVideoLibrary {
 public:
  // Loads the system's SDL2 library and the functions below; false with the reason in error when the
  // library or one of the functions is missing. The library stays loaded for the rest of the process.
  bool Load(std::string& error);

  decltype(&SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&SDL_FlashWindow) FlashWindow = nullptr;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_GetModState) GetModState = nullptr;
  decltype(&SDL_GetWindowFlags) GetWindowFlags = nullptr;
  decltype(&SDL_GetWindowSize) GetWindowSize = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_PollEvent) PollEvent = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_SetRelativeMouseMode) SetRelativeMouseMode = nullptr;
  decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen = nullptr;
  decltype(&SDL_SetWindowSize) SetWindowSize = nullptr;
  decltype(&SDL_StartTextInput) StartTextInput = nullptr;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
  decltype(&SDL_WasInit) WasInit = nullptr;
  // Optional: the window's system handles (where the library has them).
  SDL_bool (*GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
  decltype(&SDL_GetWindowSurface) GetWindowSurface = nullptr;
  decltype(&SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom = nullptr;
  decltype(&SDL_FreeSurface) FreeSurface = nullptr;
  decltype(&SDL_UpperBlitScaled) UpperBlitScaled = nullptr;
  decltype(&SDL_FillRect) FillRect = nullptr;
  decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface = nullptr;
  decltype(&SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects = nullptr;
};

}  // namespace zarpo
