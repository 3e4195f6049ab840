#include "platform/window/sdl_video_library.h"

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

// Never unloaded: SDL's threads and the speaker, which loads the same library, may outlive the window.
bool SdlVideoLibrary::Load(std::string& error) {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    error = std::string("cannot load SDL2 (") + dlerror() + "); install the Debian package libsdl2-2.0-0";
    return false;
  }
  const bool loaded =
      Resolve(library, "SDL_CreateWindow", CreateWindow) &&
      Resolve(library, "SDL_DestroyWindow", DestroyWindow) &&
      Resolve(library, "SDL_FlashWindow", FlashWindow) &&
      Resolve(library, "SDL_GetDisplayUsableBounds", GetDisplayUsableBounds) &&
      Resolve(library, "SDL_GetError", GetError) &&
      Resolve(library, "SDL_GetModState", GetModState) &&
      Resolve(library, "SDL_GetWindowFlags", GetWindowFlags) &&
      Resolve(library, "SDL_GetWindowSize", GetWindowSize) &&
      Resolve(library, "SDL_InitSubSystem", InitSubSystem) &&
      Resolve(library, "SDL_PollEvent", PollEvent) &&
      Resolve(library, "SDL_QuitSubSystem", QuitSubSystem) &&
      Resolve(library, "SDL_SetHint", SetHint) &&
      Resolve(library, "SDL_SetRelativeMouseMode", SetRelativeMouseMode) &&
      Resolve(library, "SDL_SetWindowFullscreen", SetWindowFullscreen) &&
      Resolve(library, "SDL_StartTextInput", StartTextInput) &&
      Resolve(library, "SDL_WaitEventTimeout", WaitEventTimeout) &&
      Resolve(library, "SDL_GetWindowSurface", GetWindowSurface) &&
      Resolve(library, "SDL_CreateRGBSurfaceWithFormatFrom", CreateRGBSurfaceWithFormatFrom) &&
      Resolve(library, "SDL_FreeSurface", FreeSurface) &&
      Resolve(library, "SDL_UpperBlitScaled", UpperBlitScaled) &&
      Resolve(library, "SDL_FillRect", FillRect) &&
      Resolve(library, "SDL_UpdateWindowSurface", UpdateWindowSurface) &&
      Resolve(library, "SDL_UpdateWindowSurfaceRects", UpdateWindowSurfaceRects);
  if (!loaded) error = std::string("the SDL2 library lacks a function: ") + dlerror();
  return loaded;
}

}  // namespace zarpo
