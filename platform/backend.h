#pragma once
// What shows the emulated screen and delivers input: the terminal back end for users, the headless
// back end for tests and benchmarks. The back end knows nothing of escape sequences; it only shows cells.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/screen_view.h"
#include "platform/vga_palette.h"

namespace zarpo {

// A file's own font, loaded into the card for its display: glyphs 8 dots wide and Height (1 to 32)
// lines tall, one byte a line with the leftmost dot in the top bit, glyph after glyph. With 512
// glyphs the attribute's bit 3 picks the second 256 (the foreground then has the first 8 colours).
struct FileFont {
  static constexpr int kMaxHeight = 32;
  int Height = 16;
  int Glyphs = 256;  // 256 or 512
  std::vector<uint8_t> Bitmaps;  // Glyphs * Height bytes
  bool IsSound() const {
    return Height >= 1 && Height <= kMaxHeight && (Glyphs == 256 || Glyphs == 512) &&
           Bitmaps.size() == static_cast<size_t>(Glyphs) * static_cast<size_t>(Height);
  }
  bool operator==(const FileFont&) const = default;
};

// How the card draws the file being shown. The emulated screen keeps its bytes whatever the look.
struct FileLook {
  // The blink bit: blinking (false), or the bright background colours 8-15 of iCE colours (true).
  bool Ice = false;
  int LetterSpacing = 8;       // dots a cell is wide: 8, or 9 as a VGA card's text mode drew them
  bool LegacyAspect = false;   // the picture stretched to the shape of a 4:3 monitor
  int CodePage = 437;          // the code page whose font draws the glyphs
  // The file's own palette for the 16 colours of the attributes; none: the VGA palette.
  std::optional<Palette16> Palette = std::nullopt;
  // The file's own font; none: the code page's font. A font that is not IsSound() counts as none.
  std::optional<FileFont> Font = std::nullopt;
  // A picture of cells laid row by row (not a stream of characters): its declared height in rows,
  // which is the height of its PNG picture (0: down to the screen's last row that is not blank).
  int PictureRows = 0;
  // Such a picture narrower than the screen: its width in cells, which is its PNG picture's (0: the
  // screen's).
  int PictureColumns = 0;
  // While the picture builds, a display narrower than the screen keeps its columns at the left
  // instead of following where the picture is written; the user looks around at the waits.
  bool ColumnsStayLeft = false;
  bool operator==(const FileLook&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Monotonic time in microseconds (virtual in the headless back end).
  virtual int64_t NowUs() = 0;
  // Waits until the given time; returns early only when the run is being ended.
  virtual void SleepUntilUs(int64_t deadline_us) = 0;
  // Moves every input event that has arrived into keys. With a wait, blocks until at least one event
  // has arrived or the time has come (wait_until_us < 0: without end).
  virtual void PollInput(KeyQueue& keys, bool wait, int64_t wait_until_us) = 0;
  // Shows the screen as it is now, or scrolled back through its history.
  virtual void Present(const ScreenView& view) = 0;
  // The console bell.
  virtual void Bell() = 0;
  // How many rows the display can show (decides the condensed modes).
  virtual int MaxRows() = 0;
  virtual bool HasColour() = 0;
  // How the screen is drawn from its next showing on. A back end takes what it can show: the terminal
  // the iCE choice and the palette, since the font and the cells' shape are the user's.
  virtual void SetFileLook(const FileLook& look) { (void)look; }
  // A display that shows only a part of the screen lets the user look around it at the viewer's waits:
  // the part shown moves by rows (down when positive) and columns (right when positive) as far as the
  // screen goes, from the next showing on. True when it moved.
  virtual bool LookAround(int rows, int columns) {
    (void)rows;
    (void)columns;
    return false;
  }
  // Back to the part that follows the screen's focus; true when that is another part than the one shown.
  virtual bool StopLookingAround() { return false; }
};

// The emulated PC speaker. Every change carries the time at which the program made it.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void ToneOn(int64_t stamp_us, unsigned hertz) = 0;
  virtual void ToneOff(int64_t stamp_us) = 0;
};

}  // namespace zarpo
