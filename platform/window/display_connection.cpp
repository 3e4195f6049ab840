#include "platform/window/display_connection.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "platform/shared_library.h"

namespace zarpo {

namespace {

// Xlib's handlers of a broken connection: an I/O error handler that would print and exit by itself
// is replaced by one that returns, and the exit that follows it is ours (Xlib 1.7 and later).
using IoErrorHandler = int (*)(void* display);
using IoErrorExitHandler = void (*)(void* display, void* user_data);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(void* display, IoErrorExitHandler, void* user_data);

int QuietIoError(void*) { return 0; }

void ExitOnIoError(void*, void* user_data) { static_cast<DisplayConnection*>(user_data)->ReportLost(); }

constexpr int kQueuedAlready = 0;  // XEventsQueued's QueuedAlready: what Xlib holds, without reading

}  // namespace

void DisplayConnection::Attach(SdlVideoLibrary& sdl, SDL_Window* window) {
  sdl_ = &sdl;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl.GetWindowWMInfo == nullptr || sdl.GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  // SDL loaded Xlib already; its functions come from that same copy.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  int (*connection_number)(void*) = nullptr;
  SetIoErrorHandler set_handler = nullptr;
  SetIoErrorExitHandler set_exit_handler = nullptr;
  if (!ResolveFunction(xlib, "XConnectionNumber", connection_number) ||
      !ResolveFunction(xlib, "XEventsQueued", events_queued_)) {
    return;
  }
  display_ = info.info.x11.display;
  socket_ = connection_number(display_);
  if (ResolveFunction(xlib, "XSetIOErrorHandler", set_handler) &&
      ResolveFunction(xlib, "XSetIOErrorExitHandler", set_exit_handler)) {
    set_handler(QuietIoError);
    set_exit_handler(display_, ExitOnIoError, this);
  }
}

void DisplayConnection::ReportLost() {
  if (lost_) lost_();
}

void DisplayConnection::WaitUntil(int64_t until_us, int64_t now_us) {
  if (socket_ >= 0 && WaitOnSocket(until_us, now_us)) return;
  // SDL's waiting event call blocks only while video runs; without it, it would wake every
  // millisecond for ever.
  if (sdl_ == nullptr || sdl_->WasInit(SDL_INIT_VIDEO) == 0) {
    ReportLost();
    return;
  }
  const int64_t wait_ms = until_us < 0 ? -1 : std::max<int64_t>(1, (until_us - now_us + 999) / 1000);
  sdl_->WaitEventTimeout(nullptr, static_cast<int>(wait_ms));
}

bool DisplayConnection::WaitOnSocket(int64_t until_us, int64_t now_us) {
  // What Xlib read while the screen was sent (replies bring events along) is not on the socket.
  if (events_queued_(display_, kQueuedAlready) > 0) return true;
  pollfd watched{socket_, POLLIN, 0};
  timespec timeout{};
  timespec* limit = nullptr;
  if (until_us >= 0) {
    const int64_t left_us = std::max<int64_t>(0, until_us - now_us);
    timeout.tv_sec = static_cast<time_t>(left_us / 1'000'000);
    timeout.tv_nsec = static_cast<long>((left_us % 1'000'000) * 1000);
    limit = &timeout;
  }
  const int ready = ppoll(&watched, 1, limit, nullptr);
  if (ready < 0 && errno != EINTR) ReportLost();
  if (ready > 0 && (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) ReportLost();
  return true;
}

}  // namespace zarpo
