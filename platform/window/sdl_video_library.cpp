/*
 * Fills the table of SDL function pointers that the window code calls through. Load opens the
 * library, then looks up each function by name, and must return true before the pointers are used.
 * One function is optional and does not affect the result.
 */
#include "platform/window/sdl_video_library.h"

#include "platform/shared_library.h"

namespace zarpo {

// Never unloaded: SDL's threads and the speaker, which loads the same library, may outlive the window.
bool SdlVideoLibrary::Load(std::string& error) {
  void* library = OpenSdlLibrary();
  if (library == nullptr) {
    error = std::string("cannot load SDL2 (") + dlerror() + "); install the Debian package libsdl2-2.0-0";
    return false;
  }
  // The chain stops at the first function that cannot be resolved, so after a failed Load the
  // earlier pointers may be set while the later ones have not been looked up. The table is usable
  // only as a whole. A function added to the class needs its line here too, or its pointer stays
  // null.
  const bool loaded =
      ResolveFunction(library, "SDL_CreateWindow", CreateWindow) &&
      ResolveFunction(library, "SDL_DestroyWindow", DestroyWindow) &&
      ResolveFunction(library, "SDL_FlashWindow", FlashWindow) &&
      ResolveFunction(library, "SDL_GetDisplayUsableBounds", GetDisplayUsableBounds) &&
      ResolveFunction(library, "SDL_GetCurrentVideoDriver", GetCurrentVideoDriver) &&
      ResolveFunction(library, "SDL_GetError", GetError) &&
      ResolveFunction(library, "SDL_GetModState", GetModState) &&
      ResolveFunction(library, "SDL_GetWindowFlags", GetWindowFlags) &&
      ResolveFunction(library, "SDL_GetWindowSize", GetWindowSize) &&
      ResolveFunction(library, "SDL_InitSubSystem", InitSubSystem) &&
      ResolveFunction(library, "SDL_PollEvent", PollEvent) &&
      ResolveFunction(library, "SDL_QuitSubSystem", QuitSubSystem) &&
      ResolveFunction(library, "SDL_SetHint", SetHint) &&
      ResolveFunction(library, "SDL_SetRelativeMouseMode", SetRelativeMouseMode) &&
      ResolveFunction(library, "SDL_SetWindowFullscreen", SetWindowFullscreen) &&
      ResolveFunction(library, "SDL_SetWindowSize", SetWindowSize) &&
      ResolveFunction(library, "SDL_StartTextInput", StartTextInput) &&
      ResolveFunction(library, "SDL_WaitEventTimeout", WaitEventTimeout) &&
      ResolveFunction(library, "SDL_WasInit", WasInit) &&
      ResolveFunction(library, "SDL_GetWindowSurface", GetWindowSurface) &&
      ResolveFunction(library, "SDL_CreateRGBSurfaceWithFormatFrom", CreateRGBSurfaceWithFormatFrom) &&
      ResolveFunction(library, "SDL_FreeSurface", FreeSurface) &&
      ResolveFunction(library, "SDL_UpperBlitScaled", UpperBlitScaled) &&
      ResolveFunction(library, "SDL_FillRect", FillRect) &&
      ResolveFunction(library, "SDL_UpdateWindowSurface", UpdateWindowSurface) &&
      ResolveFunction(library, "SDL_UpdateWindowSurfaceRects", UpdateWindowSurfaceRects);
  // The result is left out of loaded on purpose of being optional: a library without this function
  // still loads, so callers must test GetWindowWMInfo for null before calling it.
  ResolveFunction(library, "SDL_GetWindowWMInfo", GetWindowWMInfo);
  if (!loaded) error = std::string("the SDL2 library lacks a function: ") + dlerror();
  return loaded;
}

}  // namespace zarpo
