#include "platform/window/display_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

// XPutImage from the surface's own pixels: the request carries them, so no answer is awaited.
struct DisplayConnection::ImageSender {
  decltype(&XCreateImage) create_image = nullptr;
  decltype(&XPutImage) put_image = nullptr;
  decltype(&XFlush) flush = nullptr;
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;

  bool Load(void* xlib, Display* on, Window to) {
    decltype(&XGetWindowAttributes) get_attributes = nullptr;
    decltype(&XCreateGC) create_gc = nullptr;
    if (!ResolveFunction(xlib, "XCreateImage", create_image) || !ResolveFunction(xlib, "XPutImage", put_image) ||
        !ResolveFunction(xlib, "XFlush", flush) || !ResolveFunction(xlib, "XGetWindowAttributes", get_attributes) ||
        !ResolveFunction(xlib, "XCreateGC", create_gc)) {
      return false;
    }
    XWindowAttributes attributes{};
    if (get_attributes(on, to, &attributes) == 0) return false;
    display = on;
    window = to;
    visual = attributes.visual;
    depth = attributes.depth;
    gc = create_gc(on, to, 0, nullptr);
    return gc != nullptr;
  }

  bool Send(SDL_Surface* surface, const SDL_Rect* rects, int count) {
    // Only the layout of a 24-bit visual's 32-bit pixels is taken as it is.
    if (depth != 24 || surface->format->BytesPerPixel != 4) return false;
    XImage* image = create_image(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                                 static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (image == nullptr) return false;
    for (int i = 0; i < count; ++i) {
      put_image(display, window, gc, image, rects[i].x, rects[i].y, rects[i].x, rects[i].y,
                static_cast<unsigned>(rects[i].w), static_cast<unsigned>(rects[i].h));
    }
    flush(display);
    image->data = nullptr;  // the surface's pixels stay SDL's
    XDestroyImage(image);
    return true;
  }
};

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
  auto sender = std::make_shared<ImageSender>();
  if (sender->Load(xlib, info.info.x11.display, info.info.x11.window)) sender_ = sender;
  if (ResolveFunction(xlib, "XSetIOErrorHandler", set_handler) &&
      ResolveFunction(xlib, "XSetIOErrorExitHandler", set_exit_handler)) {
    set_handler(QuietIoError);
    set_exit_handler(display_, ExitOnIoError, this);
  }
}

bool DisplayConnection::SendRects(SDL_Surface* surface, const SDL_Rect* rects, int count) {
  return sender_ != nullptr && surface != nullptr && sender_->Send(surface, rects, count);
}

void DisplayConnection::ReportLost() {
  if (lost_) lost_();
}

void DisplayConnection::WaitUntil(int64_t until_us, int64_t now_us) {
  // Without video (shut down under the window) nothing would ever arrive, and SDL's waiting event
  // call would wake every millisecond for ever.
  if (sdl_ == nullptr || sdl_->WasInit(SDL_INIT_VIDEO) == 0) {
    ReportLost();
    return;
  }
  if (socket_ >= 0 && WaitOnSocket(until_us, now_us)) return;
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
