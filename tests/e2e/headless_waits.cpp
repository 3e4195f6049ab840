// The terminal size tests' reference: runs the quick viewer on the headless back end with the same
// arguments (after the first, the rows the display has), answering every wait for a key with Enter,
// and prints the emulated screen at each wait and as the run leaves it. Each screen starts with a
// line "screen ROWS COLUMN ROW VISIBLE" (the cursor), then one line per row: the 80 glyphs in UTF-8,
// a tab, and the 80 attributes as two hexadecimal digits each.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/viewer.h"
#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "programs/quick/quick_viewer.h"
#include "screen_rows_print.h"

namespace {

class EveryWaitBackend : public zarpo::HeadlessBackend {
 public:
  void Present(const zarpo::ScreenView& view) override {
    HeadlessBackend::Present(view);
    view.CopyInto(shown_);
  }
  void PollInput(zarpo::KeyQueue& keys, bool wait, int64_t wait_until_us) override {
    if (wait && wait_until_us < 0) Print(shown_);
    HeadlessBackend::PollInput(keys, wait, wait_until_us);
  }
  const zarpo::ScreenBuffer& Shown() const { return shown_; }

  static void Print(const zarpo::ScreenBuffer& screen) {
    const zarpo::CursorState& cursor = screen.Cursor();
    std::printf("screen %d %d %d %d\n", screen.Rows(), cursor.Column, cursor.Row, cursor.Visible ? 1 : 0);
    PrintScreenRows(screen);
  }

 private:
  zarpo::ScreenBuffer shown_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  EveryWaitBackend backend;
  backend.SetMaxRows(std::atoi(argv[1]));
  backend.SetKeyWhenIdle(zarpo::KeyCode::Enter);
  zarpo::Platform platform(backend, backend);
  zarpo::Viewer viewer(platform);
  zarpo::RunQuickViewer(platform, viewer, std::vector<std::string>(argv + 2, argv + argc));
  platform.PresentNow();
  EveryWaitBackend::Print(backend.Shown());
  return 0;
}
