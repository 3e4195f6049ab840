#pragma once
// The window back end: shows the emulated screen in a desktop window as a VGA card did (640x400 for
// 25 rows with the 8x16 face, 640x350 for 43 rows and 640x400 for 50 rows with the 8x8 face, the
// 350 lines shown as 400; 720 wide in cells of 9 dots; the lines stretched to a 4:3 monitor's shape
// in the legacy aspect; the VGA palette and the file's code page font; the blink bit and the cursor
// blinking), through SDL2's video, and takes keys, mouse and wheel from it. Closing the window is
// the break key.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/window/changed_cell_renderer.h"
#include "platform/window/display_connection.h"
#include "platform/window/picture_stretch.h"
#include "platform/window/sdl_video_library.h"
#include "platform/window/vga_fonts.h"

namespace zarpo {

// Half the cycle of the blink bit (about 1.9 Hz) and of the cursor (twice as fast).
constexpr int64_t kBlinkHalfCycleUs = 266'667;
constexpr int64_t kCursorHalfCycleUs = 133'333;

// The phase of the card's blink cycles at a time on the monotonic clock.
RenderPhase PhaseAt(int64_t now_us, bool ice);

// Where a picture of this size goes in an output of this size: the largest whole multiple that fits,
// centred (black borders); in an output smaller than the picture, the largest size of its shape.
SDL_Rect LetterboxRect(int output_width, int output_height, int picture_width = 640, int picture_height = 400);

// The size of the picture that the window shows for a screen of this many rows in a file's look:
// 640 or 720 wide, 400 lines or the legacy aspect's 480 or 540.
SDL_Point ShownPictureSize(int rows, const FileLook& look, int columns = kScreenColumns);

class WindowBackend : public Backend {
 public:
  // Opens the window at a whole multiple of the picture size opening_look gives (the window keeps its
  // size from file to file): scale 0 takes the largest that fits the desktop. Returns nullptr with the
  // reason in error when there is no display or the video system fails.
  static std::unique_ptr<WindowBackend> Start(const VgaFonts& fonts, int scale, const std::string& title,
                                              std::string& error, const FileLook& opening_look = {});
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Closes the window; safe to call more than once.
  void Shutdown();
  // Runs when a break ends the run, before the window closes (closing the speaker, say).
  void SetBeforeBreakExit(std::function<void()> hook) { before_break_exit_ = std::move(hook); }

  int64_t NowUs() override;
  void SleepUntilUs(int64_t deadline_us) override;
  void PollInput(KeyQueue& keys, bool wait, int64_t wait_until_us) override;
  void Present(const ScreenView& view) override;
  void Bell() override;
  int MaxRows() override { return kMaxScreenRows; }
  bool HasColour() override { return true; }
  // The new look is drawn from the next showing of the screen, or the next wait, whichever comes first.
  void SetFileLook(const FileLook& look) override;

  // Shows the picture in the window again as it is (what an exposed or resized window needs).
  void Redisplay();

 private:
  explicit WindowBackend(const VgaFonts& fonts) : fonts_(fonts) {}
  bool Open(int scale, const std::string& title, std::string& error, const FileLook& opening_look);
  int FittingScale(SDL_Point picture) const;
  SDL_Point FittingWindowSize(SDL_Point picture) const;
  void FitWindowToWidth(int columns, SDL_Point picture);
  const VgaFace& FaceFor(int rows) const;

  void DrawFrame();                 // the changed cells into the picture, then into the window
  void ShowLines(int first, int end);  // picture lines into the window, letterboxed
  void SendRects(SDL_Surface* surface, const SDL_Rect* rects, int count);  // the surface to the display
  bool TakePictureShape(int width, int lines, int shown_lines);
  SDL_Rect ShownRect(int output_width, int output_height) const;
  void RefreshBlinking();    // draws again when the blink cycle turned
  int64_t NextPhaseChangeUs(int64_t now_us) const;
  bool ShowsBlinking() const;  // a visible cursor, or blinking cells outside iCE colours
  void WaitForEvents(int64_t until_us);  // until_us < 0: until an event arrives
  int TakeEvents();                      // how many events were taken
  [[noreturn]] void EndLostRun();        // the display went away: one line, and the run ends
  void TakeEvent(const SDL_Event& event);
  void TakeMotion(int x_pixels, int y_pixels);
  void ToggleFullScreen();
  [[noreturn]] void EndRun();

  const VgaFonts& fonts_;
  std::string program_name_;
  SdlVideoLibrary sdl_;
  DisplayConnection connection_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;  // over the shown lines: pixels_, or stretched_ when they are stretched
  int picture_width_ = 0;   // 640 or 720
  int picture_lines_ = 0;   // the card's lines: 400, or 350 in the 43-row mode
  int shown_lines_ = 0;     // the lines shown: the card's, or stretched to 400, 480 or 540
  bool video_started_ = false;
  FileLook look_;
  bool look_changed_ = false;  // the look was set and is not drawn yet
  std::optional<VgaFace> file_face_;  // the face of the look's own font
  std::array<uint32_t, 16> palette_ = VgaArgbPalette();  // the look's palette as pixels
  int window_columns_ = kScreenColumns;  // the screen's width that the window's size was made for
  SDL_Point usual_window_size_{0, 0};    // its size for the usual width, while a wider picture shows
  ScreenBuffer shown_;
  bool presented_ = false;
  ChangedCellRenderer cells_;
  std::vector<uint32_t> pixels_;     // the card's picture
  std::vector<uint32_t> stretched_;  // its lines spread over the shown lines
  RenderPhase shown_phase_{};
  bool shows_blinking_ = true;
  KeyQueue early_keys_;  // input taken while sleeping, delivered by the next PollInput
  int motion_x_ = 0, motion_y_ = 0;  // pointer motion in window pixels not yet a whole cell
  std::function<void()> before_break_exit_;
};

}  // namespace zarpo
