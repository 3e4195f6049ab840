#include "platform/window/window_backend.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/message_text.h"
#include "platform/window/vga_palette.h"
#include "platform/window/window_keys.h"

namespace zarpo {

namespace {

constexpr int kBreakExitCode = 128 + SIGINT;  // as a run ended by Ctrl-C in a terminal
constexpr int kLostDisplayExitCode = 1;
constexpr uint32_t kBlack = 0;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

int PictureLinesFor(int rows) { return rows == 43 ? kEgaScreenLines : kScreenLines; }

int64_t MonotonicNowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// The display as the environment names it, for messages.
std::string DisplayName() {
  const char* name = std::getenv(IsSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
  return MessageName(name != nullptr ? name : "");
}

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

// The display system the environment names, so that SDL tries no other (a user's SDL_VIDEODRIVER
// still decides).
const char* NamedVideoDriver() {
  if (!IsSet("WAYLAND_DISPLAY")) return "x11";
  if (!IsSet("DISPLAY")) return "wayland";
  return nullptr;
}

// SDL's drivers without a display: the offscreen one and the dummy.
bool ShowsOnADisplay(const char* driver) {
  if (driver == nullptr) return false;
  const std::string name(driver);
  return name != "offscreen" && name != "dummy";
}

}  // namespace

RenderPhase PhaseAt(int64_t now_us, bool ice) {
  RenderPhase phase;
  phase.Ice = ice;
  phase.BlinkingShown = (now_us / kBlinkHalfCycleUs) % 2 == 0;
  phase.CursorShown = (now_us / kCursorHalfCycleUs) % 2 == 0;
  return phase;
}

SDL_Rect LetterboxRect(int output_width, int output_height, int picture_width, int picture_height) {
  const int scale = std::min(output_width / picture_width, output_height / picture_height);
  int width = picture_width * scale, height = picture_height * scale;
  if (scale < 1) {
    // Too small for the picture at its size: as large as the shape allows.
    width = std::min(output_width, output_height * picture_width / picture_height);
    height = width * picture_height / picture_width;
  }
  return SDL_Rect{(output_width - width) / 2, (output_height - height) / 2, width, height};
}

SDL_Point ShownPictureSize(int rows, const FileLook& look, int columns) {
  return SDL_Point{columns * look.LetterSpacing, ShownScreenLines(PictureLinesFor(rows), look)};
}

// --- Opening and closing ------------------------------------------------------------------------

std::unique_ptr<WindowBackend> WindowBackend::Start(const VgaFonts& fonts, int scale, const std::string& title,
                                                    std::string& error, const FileLook& opening_look) {
  if (!HasDisplay()) {
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  std::unique_ptr<WindowBackend> backend(new WindowBackend(fonts));
  backend->program_name_ = title;
  if (!backend->Open(scale, title, error, opening_look)) return nullptr;
  return backend;
}

bool WindowBackend::Open(int scale, const std::string& title, std::string& error, const FileLook& opening_look) {
  if (!sdl_.Load(error)) return false;
  sdl_.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (const char* driver = NamedVideoDriver()) sdl_.SetHint(SDL_HINT_VIDEODRIVER, driver);
  // The picture is scaled here; the window's pixels go to the display as they are (on X11 through
  // shared memory), with no OpenGL context in between.
  sdl_.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (sdl_.InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window on the display " + DisplayName() + ": " + sdl_.GetError();
    return false;
  }
  video_started_ = true;
  if (!ShowsOnADisplay(sdl_.GetCurrentVideoDriver())) {
    // A display that does not answer makes SDL fall back to drivers that show nothing, where a run
    // would go on unseen and never end.
    error = "cannot open a window: the display " + DisplayName() + " does not answer";
    Shutdown();
    return false;
  }
  const SDL_Point opening = ShownPictureSize(25, opening_look);
  if (scale <= 0) scale = FittingScale(opening);
  window_ = sdl_.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.x * scale,
                              opening.y * scale, SDL_WINDOW_RESIZABLE);
  look_ = opening_look;
  if (window_ == nullptr || !TakePictureShape(opening.x, kScreenLines, opening.y) ||
      sdl_.GetWindowSurface(window_) == nullptr) {
    error = std::string("cannot open a window: ") + sdl_.GetError();
    Shutdown();
    return false;
  }
  connection_.SetLostHandler([this] { EndLostRun(); });
  connection_.Attach(sdl_, window_);
  sdl_.SetRelativeMouseMode(SDL_TRUE);
  sdl_.StartTextInput();
  Redisplay();
  return true;
}

// The largest whole multiple of the picture that fits the desktop, or, for a picture larger than the
// desktop, the picture shrunk to fit it in its shape.
SDL_Point WindowBackend::FittingWindowSize(SDL_Point picture) const {
  SDL_Rect usable{};
  if (sdl_.GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return picture;
  if (picture.x <= usable.w && picture.y <= usable.h) {
    const int scale = FittingScale(picture);
    return SDL_Point{picture.x * scale, picture.y * scale};
  }
  const SDL_Rect fitted = LetterboxRect(usable.w, usable.h, picture.x, picture.y);
  return SDL_Point{std::max(1, fitted.w), std::max(1, fitted.h)};
}

// A screen of another width (a wide picture, and the usual 80 columns after it) has the window take
// the picture's shape; the usual width gets the window's size back.
void WindowBackend::FitWindowToWidth(int columns, SDL_Point picture) {
  if (columns == window_columns_ || window_ == nullptr) return;
  if ((sdl_.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    SDL_Point size = FittingWindowSize(picture);
    if (window_columns_ == kScreenColumns) {
      sdl_.GetWindowSize(window_, &usual_window_size_.x, &usual_window_size_.y);
    } else if (columns == kScreenColumns && usual_window_size_.x > 0) {
      size = usual_window_size_;
    }
    sdl_.SetWindowSize(window_, size.x, size.y);
  }
  window_columns_ = columns;
}

int WindowBackend::FittingScale(SDL_Point picture) const {
  SDL_Rect usable{};
  if (sdl_.GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / picture.x, usable.h / picture.y));
}

// The picture as the card puts it out (640 or 720 wide; 400 lines, or 350 in the 43-row mode) over
// the pixels, or, when its lines are stretched, the stretched lines.
bool WindowBackend::TakePictureShape(int width, int lines, int shown_lines) {
  if (picture_ != nullptr) sdl_.FreeSurface(picture_);
  // The card's picture at this shape; the surface shows these pixels (or the stretched ones) in place.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(lines), kBlack);
  uint32_t* shown = pixels_.data();
  if (shown_lines != lines) {
    stretched_.assign(static_cast<size_t>(width) * static_cast<size_t>(shown_lines), kBlack);
    shown = stretched_.data();
  }
  picture_ = sdl_.CreateRGBSurfaceWithFormatFrom(shown, width, shown_lines, 32, width * static_cast<int>(sizeof(uint32_t)),
                                                 SDL_PIXELFORMAT_RGB888);
  picture_width_ = width;
  picture_lines_ = lines;
  shown_lines_ = picture_ != nullptr ? shown_lines : 0;
  cells_.Invalidate();
  return picture_ != nullptr;
}

SDL_Rect WindowBackend::ShownRect(int output_width, int output_height) const {
  return LetterboxRect(output_width, output_height, std::max(1, picture_width_), std::max(1, shown_lines_));
}

WindowBackend::~WindowBackend() { Shutdown(); }

void WindowBackend::Shutdown() {
  if (!video_started_) return;
  if (picture_ != nullptr) sdl_.FreeSurface(picture_);
  if (window_ != nullptr) sdl_.DestroyWindow(window_);
  picture_ = nullptr;
  window_ = nullptr;
  sdl_.QuitSubSystem(SDL_INIT_VIDEO);
  video_started_ = false;
}

void WindowBackend::EndRun() {
  if (before_break_exit_) {
    const std::function<void()> hook = std::move(before_break_exit_);
    before_break_exit_ = nullptr;
    hook();
  }
  Shutdown();
  std::exit(kBreakExitCode);
}

// --- Drawing ------------------------------------------------------------------------------------

void WindowBackend::Present(const ScreenView& view) {
  view.CopyInto(shown_);
  presented_ = true;
  DrawFrame();
}

// The face of the file's own font, else that of its code page for the rows.
const VgaFace& WindowBackend::FaceFor(int rows) const {
  return file_face_ ? *file_face_ : fonts_.ForRows(rows, look_.CodePage);
}

void WindowBackend::DrawFrame() {
  const int rows = shown_.Rows();
  const int width = shown_.Columns() * look_.LetterSpacing;
  const VgaFace& face = FaceFor(rows);
  // A file's own font makes the card's picture as many lines as its rows of glyphs.
  const int lines = file_face_ ? rows * face.Height : PictureLinesFor(rows);
  const int shown_lines = ShownScreenLines(lines, look_);
  const bool new_shape = width != picture_width_ || lines != picture_lines_ || shown_lines != shown_lines_;
  if (new_shape) FitWindowToWidth(shown_.Columns(), SDL_Point{width, shown_lines});
  if (new_shape && !TakePictureShape(width, lines, shown_lines)) return;
  look_changed_ = false;
  shown_phase_ = PhaseAt(NowUs(), look_.Ice);
  shows_blinking_ = ShowsBlinking();
  const PixelLines drawn = cells_.Update(shown_, face, look_.LetterSpacing, shown_phase_, palette_, pixels_);
  if (drawn.Empty()) return;
  int first = drawn.First, end = drawn.End;
  if (shown_lines != lines) {
    // The stretch is the last step: the changed lines of the card's picture into the shown lines.
    StretchPictureLines(pixels_.data(), lines, stretched_.data(), shown_lines, static_cast<size_t>(width), first, end);
    first = FirstShownLineOf(first, lines, shown_lines);
    end = FirstShownLineOf(end, lines, shown_lines);
  }
  if (new_shape) {
    Redisplay();  // the borders move with the shape
  } else {
    ShowLines(first, end);
  }
}

void WindowBackend::Redisplay() {
  SDL_Surface* surface = window_ != nullptr ? sdl_.GetWindowSurface(window_) : nullptr;
  if (surface == nullptr || picture_ == nullptr) return;
  SDL_Rect target = ShownRect(surface->w, surface->h);
  sdl_.FillRect(surface, nullptr, 0);
  sdl_.UpperBlitScaled(picture_, nullptr, surface, &target);
  sdl_.UpdateWindowSurface(window_);
}

// Only the window lines that show the changed picture lines are copied and sent, where the picture
// is shown at a whole multiple of its size.
void WindowBackend::ShowLines(int first, int end) {
  SDL_Surface* surface = sdl_.GetWindowSurface(window_);
  if (surface == nullptr) return;
  const SDL_Rect target = ShownRect(surface->w, surface->h);
  const int scale = target.w / picture_width_;
  if (scale < 1 || target.w != picture_width_ * scale || target.h != shown_lines_ * scale) {
    SDL_Rect whole = target;
    sdl_.UpperBlitScaled(picture_, nullptr, surface, &whole);
    SendRects(surface, &target, 1);
    return;
  }
  SDL_Rect source{0, first, picture_width_, end - first};
  SDL_Rect lines{target.x, target.y + first * scale, target.w, (end - first) * scale};
  const SDL_Rect sent = lines;
  sdl_.UpperBlitScaled(picture_, &source, surface, &lines);
  SendRects(surface, &sent, 1);
}

void WindowBackend::SendRects(SDL_Surface* surface, const SDL_Rect* rects, int count) {
  if (!connection_.SendRects(surface, rects, count)) sdl_.UpdateWindowSurfaceRects(window_, rects, count);
}

void WindowBackend::RefreshBlinking() {
  if (!presented_) return;
  const RenderPhase phase = PhaseAt(NowUs(), look_.Ice);
  if (phase != shown_phase_ || look_changed_) DrawFrame();
}

// The next time the picture changes by itself: the cursor's phase where the cursor shows, else the
// blink's where blinking cells show; never where nothing blinks (waits then wake for input only).
int64_t WindowBackend::NextPhaseChangeUs(int64_t now_us) const {
  int64_t half_cycle_us = 0;
  if (shown_.Cursor().Visible) {
    half_cycle_us = kCursorHalfCycleUs;
  } else if (shows_blinking_) {
    half_cycle_us = kBlinkHalfCycleUs;
  } else {
    return kNever;
  }
  return (now_us / half_cycle_us + 1) * half_cycle_us;
}

bool WindowBackend::ShowsBlinking() const {
  if (look_.Ice) return false;
  const auto& cells = shown_.Cells();
  return std::any_of(cells.begin(), cells.end(),
                     [](const Cell& cell) { return (cell.Attribute & 0x80) != 0; });
}

void WindowBackend::SetFileLook(const FileLook& look) {
  if (look == look_) return;
  if (look.Font != look_.Font) {
    file_face_.reset();
    if (look.Font && look.Font->IsSound()) file_face_ = FaceOfFileFont(*look.Font);
    cells_.Invalidate();
  }
  palette_ = VgaArgbPalette();
  if (look.Palette) {
    for (size_t index = 0; index < palette_.size(); ++index) palette_[index] = ArgbOf((*look.Palette)[index]);
  }
  look_ = look;
  look_changed_ = true;
}

void WindowBackend::Bell() { sdl_.FlashWindow(window_, SDL_FLASH_BRIEFLY); }

// --- Time and input -----------------------------------------------------------------------------

int64_t WindowBackend::NowUs() { return MonotonicNowUs(); }

void WindowBackend::SleepUntilUs(int64_t deadline_us) {
  for (;;) {
    TakeEvents();
    RefreshBlinking();
    const int64_t now_us = NowUs();
    if (now_us >= deadline_us) return;
    WaitForEvents(std::min(deadline_us, NextPhaseChangeUs(now_us)));
  }
}

void WindowBackend::PollInput(KeyQueue& keys, bool wait, int64_t wait_until_us) {
  TakeEvents();
  for (;;) {
    keys.insert(keys.end(), early_keys_.begin(), early_keys_.end());
    early_keys_.clear();
    if (!wait || !keys.empty()) return;
    RefreshBlinking();
    const int64_t now_us = NowUs();
    if (wait_until_us >= 0 && now_us >= wait_until_us) return;
    int64_t until_us = NextPhaseChangeUs(now_us);
    if (wait_until_us >= 0) until_us = std::min(until_us, wait_until_us);
    WaitForEvents(until_us == kNever ? -1 : until_us);
    TakeEvents();
  }
}

// Every event that has arrived is taken first, so that the wait sleeps on nothing already read.
void WindowBackend::WaitForEvents(int64_t until_us) {
  if (TakeEvents() > 0) return;
  connection_.WaitUntil(until_us, NowUs());
}

int WindowBackend::TakeEvents() {
  if (!video_started_) return 0;
  int taken = 0;
  SDL_Event event;
  while (sdl_.PollEvent(&event) != 0) {
    TakeEvent(event);
    ++taken;
  }
  return taken;
}

void WindowBackend::EndLostRun() {
  std::fprintf(stderr, "%s: the window's display went away; the run ends\n", program_name_.c_str());
  std::fflush(stderr);
  std::_Exit(kLostDisplayExitCode);
}

void WindowBackend::TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndRun();
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const uint16_t modifiers = event.key.keysym.mod;
      if ((modifiers & KMOD_CTRL) != 0 && key == SDLK_c) EndRun();  // the break key
      if ((modifiers & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        ToggleFullScreen();
        break;
      }
      if (const auto code = KeyOfKeyPress(key, modifiers)) early_keys_.push_back(*code);
      break;
    }
    case SDL_TEXTINPUT:
      if (!TextBelongsToKeyPress(static_cast<uint16_t>(sdl_.GetModState()))) {
        for (const uint16_t code : KeysOfTypedText(event.text.text)) early_keys_.push_back(code);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) early_keys_.push_back(KeyCode::LeftButton);
      if (event.button.button == SDL_BUTTON_RIGHT) early_keys_.push_back(KeyCode::RightButton);
      break;
    case SDL_MOUSEWHEEL: {
      const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      for (int i = 0; i < std::abs(steps); ++i) {
        early_keys_.push_back(steps > 0 ? KeyCode::WheelUp : KeyCode::WheelDown);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      TakeMotion(event.motion.xrel, event.motion.yrel);
      break;
    case SDL_WINDOWEVENT:
      Redisplay();  // resized, exposed, restored
      break;
    default:
      break;
  }
}

// Relative motion in window pixels, given on as whole cells of the picture as it is shown.
void WindowBackend::TakeMotion(int x_pixels, int y_pixels) {
  int window_width = 0, window_height = 0;
  sdl_.GetWindowSize(window_, &window_width, &window_height);
  const SDL_Rect shown = ShownRect(window_width, window_height);
  const int cell_width = std::max(1, shown.w / std::max(1, shown_.Columns()));
  const int cell_height = std::max(1, shown.h / std::max(1, shown_.Rows()));
  motion_x_ += x_pixels;
  motion_y_ += y_pixels;
  const int columns = motion_x_ / cell_width;
  const int rows = motion_y_ / cell_height;
  if (columns == 0 && rows == 0) return;
  motion_x_ -= columns * cell_width;
  motion_y_ -= rows * cell_height;
  early_keys_.push_back(MotionCode(columns, rows));
}

void WindowBackend::ToggleFullScreen() {
  const bool full = (sdl_.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  sdl_.SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redisplay();
}

}  // namespace zarpo
