#pragma once
// The window's connection to its display server, watched directly: a wait for input sleeps on the
// connection's socket until the server sends something or the deadline comes (one wake-up for each),
// and a connection that breaks (the server stopped, the socket closed) ends the run at once with one
// line on standard error, instead of leaving a program that waits on a display that is gone.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/sdl_video_library.h"

namespace zarpo {

class DisplayConnection {
 public:
  // Takes the connection of the window's display. On X11 the socket is watched and the lost
  // connection is caught; elsewhere (Wayland) waits go through SDL's own waiting event call.
  void Attach(SdlVideoLibrary& sdl, SDL_Window* window);
  // What runs when the connection is found broken; it must end the process.
  void SetLostHandler(std::function<void()> handler) { lost_ = std::move(handler); }

  // Sleeps until the connection has something to read or the deadline (monotonic microseconds;
  // until_us < 0: without end). SDL's queue must be empty (SDL_PollEvent returned 0) before it is
  // called, so that nothing already read is slept on.
  void WaitUntil(int64_t until_us, int64_t now_us);

  // Sends rectangles of the window's surface to the display without waiting for the server to
  // answer (SDL's own update waits for a round trip after every frame, which wakes the program a
  // second time for each one). False where that cannot be done: the caller updates through SDL.
  bool SendRects(SDL_Surface* surface, const SDL_Rect* rects, int count);

  // Ends the run when the connection is broken; called where the server's data is read.
  void ReportLost();

 private:
  bool WaitOnSocket(int64_t until_us, int64_t now_us);

  SdlVideoLibrary* sdl_ = nullptr;
  int socket_ = -1;
  int (*events_queued_)(void* display, int mode) = nullptr;  // Xlib's XEventsQueued
  void* display_ = nullptr;
  std::function<void()> lost_;
  struct ImageSender;
  std::shared_ptr<ImageSender> sender_;  // Xlib's image functions, where the window's visual allows
};

}  // namespace zarpo
