// The end-to-end tests' reference: runs the quick viewer on the headless back end with the same
// arguments and prints the emulated screen as it is during the first wait for a key (for a single
// picture, the final "Press any key!"). One line per row: the 80 glyphs in UTF-8, a tab, and the 80
// attributes as two hexadecimal digits each.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/viewer.h"
#include "first_wait_backend.h"
#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "programs/quick/quick_viewer.h"
#include "screen_rows_print.h"

int main(int argc, char** argv) {
  FirstWaitBackend backend;
  backend.SetMaxRows(25);
  const char* no_colour = std::getenv("NO_COLOR");
  backend.SetColour(no_colour == nullptr || no_colour[0] == '\0');
  zarpo::Platform platform(backend, backend);
  zarpo::Viewer viewer(platform);
  zarpo::RunQuickViewer(platform, viewer, std::vector<std::string>(argv + 1, argv + argc));
  if (!backend.AtFirstWait()) return 1;
  const zarpo::ScreenBuffer& screen = *backend.AtFirstWait();
  PrintScreenRows(screen);
  return 0;
}
