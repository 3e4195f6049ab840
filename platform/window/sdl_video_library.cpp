#include "platform/window/sdl_video_library.h"

#include "platform/sdl_library.h"

namespace zarpo {

// Never unloaded: SDL's threads and the speaker, which loads the same library, may outlive the window.
bool SdlVideoLibrary::Load(std::string& error) {
  void* library = OpenSdlLibrary();
  if (library == nullptr) {
    error = std::string("cannot load SDL2 (") + dlerror() + "); install the Debian package libsdl2-2.0-0";
    return false;
  }
  const bool loaded =
      ResolveSdlFunction(library, "SDL_CreateWindow", CreateWindow) &&
      ResolveSdlFunction(library, "SDL_DestroyWindow", DestroyWindow) &&
      ResolveSdlFunction(library, "SDL_FlashWindow", FlashWindow) &&
      ResolveSdlFunction(library, "SDL_GetDisplayUsableBounds", GetDisplayUsableBounds) &&
      ResolveSdlFunction(library, "SDL_GetError", GetError) &&
      ResolveSdlFunction(library, "SDL_GetModState", GetModState) &&
      ResolveSdlFunction(library, "SDL_GetWindowFlags", GetWindowFlags) &&
      ResolveSdlFunction(library, "SDL_GetWindowSize", GetWindowSize) &&
      ResolveSdlFunction(library, "SDL_InitSubSystem", InitSubSystem) &&
      ResolveSdlFunction(library, "SDL_PollEvent", PollEvent) &&
      ResolveSdlFunction(library, "SDL_QuitSubSystem", QuitSubSystem) &&
      ResolveSdlFunction(library, "SDL_SetHint", SetHint) &&
      ResolveSdlFunction(library, "SDL_SetRelativeMouseMode", SetRelativeMouseMode) &&
      ResolveSdlFunction(library, "SDL_SetWindowFullscreen", SetWindowFullscreen) &&
      ResolveSdlFunction(library, "SDL_StartTextInput", StartTextInput) &&
      ResolveSdlFunction(library, "SDL_WaitEventTimeout", WaitEventTimeout) &&
      ResolveSdlFunction(library, "SDL_GetWindowSurface", GetWindowSurface) &&
      ResolveSdlFunction(library, "SDL_CreateRGBSurfaceWithFormatFrom", CreateRGBSurfaceWithFormatFrom) &&
      ResolveSdlFunction(library, "SDL_FreeSurface", FreeSurface) &&
      ResolveSdlFunction(library, "SDL_UpperBlitScaled", UpperBlitScaled) &&
      ResolveSdlFunction(library, "SDL_FillRect", FillRect) &&
      ResolveSdlFunction(library, "SDL_UpdateWindowSurface", UpdateWindowSurface) &&
      ResolveSdlFunction(library, "SDL_UpdateWindowSurfaceRects", UpdateWindowSurfaceRects);
  if (!loaded) error = std::string("the SDL2 library lacks a function: ") + dlerror();
  return loaded;
}

}  // namespace zarpo
