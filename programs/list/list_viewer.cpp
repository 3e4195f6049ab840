/*
 * Runs the list viewer from its arguments to its exit code. Usage requests and unusable start
 * places are settled before the screen is cleared; then the switches are read, the splash and key
 * panel are drawn, and the browser runs over the art files until it returns. The row count read
 * after the switches places the panel, the pick list and the browser alike, so the three fit
 * together. At the end the row mode, cursor and colours are set for whatever follows.
 */
#include "programs/list/list_viewer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "browser/browser.h"
#include "platform/disk/wildcard.h"
#include "platform/disk/open_failure.h"
#include "platform/disk/pack_names.h"
#include "platform/disk/path_resolve.h"
#include "platform/window_toolkit.h"
#include "programs/list/splash_image.h"
#include "programs/quick/usage_screens.h"
#include "programs/quick/view_options.h"

namespace zarpo {

namespace {

constexpr int kLogoColumn = 35;
constexpr int kLogoFirstRow = 5;
constexpr uint8_t kLogoHighlight = 15;
constexpr uint8_t kLogoNormal = 7;
constexpr uint8_t kPanelFrame = 11;       // light cyan on black
constexpr uint8_t kPanelInside = 48;      // black on cyan
constexpr uint8_t kPanelTitle = 49;       // blue on cyan
constexpr uint8_t kPanelHighlight = 63;   // white on cyan
// Columns 2 to 78, between the panel's frame sides in columns 1 and 79.
constexpr int kPanelInsideWidth = 77;

// The picture straight into the text screen's first 25 rows, cell for cell; the cursor stays.
void CopySplashImage(Platform& platform) {
  const auto& image = SplashImage();
  ScreenBuffer& screen = platform.Screen();
  // A screen with fewer rows gets only the top of the picture; one with more keeps its lower rows.
  const int rows = std::min(screen.Rows(), 25);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Two bytes a cell, counted from 0: with 80 columns, row 2 column 1 has its character at 160
      // and its attribute at 161.
      const size_t at = static_cast<size_t>(((row - 1) * kScreenColumns + (column - 1)) * 2);
      screen.Put(column, row, image[at], image[at + 1]);
    }
  }
  screen.Touch();
}

void DrawMonochromeLogo(Platform& platform) {
  for (size_t line = 0; line < kMonochromeLogo.size(); ++line) {
    platform.WriteHighlighted(kLogoColumn, kLogoFirstRow + static_cast<int>(line), kLogoHighlight, kLogoNormal,
                              kMonochromeLogo[line]);
  }
  platform.WriteAt(kLogoColumn, 15, kLogoNormal, "            S U P P O R T I N G");
  platform.WriteAt(kLogoColumn, 17, kLogoNormal, "        The KELVORA Project");
}

void DrawKeyPanel(Platform& platform, int rows) {
  // On 25 rows the frame takes rows 20 to 24 with the text in 21 to 23, and the last row stays
  // free.
  platform.DrawBox(1, rows - 5, 79, rows - 1, kPanelFrame, 2);
  for (int row = rows - 4; row <= rows - 2; ++row) {
    platform.WriteAt(2, row, kPanelInside, RepeatChar(' ', kPanelInsideWidth));
  }
  platform.WriteAt(5, rows - 4, kPanelTitle, std::string(kListPanelTitle) + std::string(kMakersNotice));
  platform.WriteHighlighted(8, rows - 3, kPanelHighlight, kPanelInside,
                            "~F1~  : Help                ~ATL-C~ : Change Drive\\Directory\\File Mask");
  platform.WriteHighlighted(8, rows - 2, kPanelHighlight, kPanelInside,
                            "~ESC~ : Exit                ~SPACE BAR~ : Expand Directory Listing ");
}

// The first argument that is not a switch: the directory (or pack) that the list starts in.
std::string StartPlaceOf(const std::vector<std::string>& arguments) {
  // Only the first such argument counts; later ones are ignored. With none, the empty result means
  // the current directory.
  for (const std::string& argument : arguments) {
    if (!IsSwitch(argument)) return argument;
  }
  return "";
}

// Why the list cannot start in the place; empty when it can: a directory that can be read, or a pack.
std::string WhyNotAStartPlace(const std::string& place) {
  const std::string resolved = ResolvePath(place);
  struct stat info {};
  if (stat(resolved.c_str(), &info) != 0) return WhyNotOpened(place);
  // A pack is a regular file, so it has to be accepted before the directory test, which would
  // refuse it. Its name decides; its contents are not read here.
  if (S_ISREG(info.st_mode) && IsPackName(resolved)) return "";
  if (!S_ISDIR(info.st_mode)) return "not a directory";
  // stat also succeeds on a directory that may not be listed, so opening it is the real test.
  DIR* listing = opendir(resolved.c_str());
  if (listing == nullptr) return WhyNotOpened(place + "/.");
  closedir(listing);
  return "";
}

}  // namespace

void SetListSettings(BrowserSettings& settings, int rows) {
  settings.BoxLeft = 1;
  settings.BoxTop = 1;
  settings.Columns = 1;
  settings.ShowInfoArea = false;
  settings.StartLong = false;
  // The 8 rows are the panel's 5, the free last row and the list's own top and bottom frame. On 25
  // rows that leaves 17, with the list's frame ending in row 19, just above the panel.
  settings.ListRows = static_cast<uint8_t>(rows - 8);
}

void ShowSplash(Platform& platform, int rows) {
  if (platform.IsColourDisplay()) {
    CopySplashImage(platform);
  } else {
    DrawMonochromeLogo(platform);
  }
  // The panel comes last because the picture fills up to 25 rows, including those the panel uses
  // on a 25-row screen.
  DrawKeyPanel(platform, rows);
}

int RunListViewer(Platform& platform, Viewer& viewer, const std::vector<std::string>& arguments) {
  platform.StopTone();
  ViewOptions options;
  RowModeRecord row_mode;
  if (AsksForUsage(arguments)) {
    ShowUsage(platform, Program::List, UsageNote::None);
    return 0;
  }
  const std::string start = StartPlaceOf(arguments);
  if (!start.empty()) {
    const std::string refusal = WhyNotAStartPlace(start);
    // Returning here leaves the screen uncleared and the switches unread, so there is no row mode
    // to restore.
    if (!refusal.empty()) {
      viewer.NoteFailure(start, refusal);
      return 1;
    }
  }
  // A pick that cannot be shown is told on the screen; only the start place counts for the run.
  viewer.SetFailuresReported(false);
  platform.ClearWindow();
  for (const std::string& argument : arguments) {
    ParseSwitch(platform, Program::List, argument, options, row_mode);
  }
  // Read only after the switches, which are given row_mode and may change the number of rows.
  const int rows = platform.ScreenRows();
  ShowSplash(platform, rows);

  WindowToolkit kit(platform);
  Browser browser(platform, kit, viewer);
  SetListSettings(browser.Settings, rows);
  int16_t outcome = 0;
  const std::string art_mask(kArtFilesMask);
  // A slash is added only where the place lacks one: "art" and "art/" both give "art/" and the
  // mask. Without a place the bare mask searches the current directory.
  const std::string mask = start.empty() ? art_mask : (start.back() == '/' ? start : start + "/") + art_mask;
  browser.BrowseDirectory(mask, outcome, options.BaudRate, options.NonstopDelay, static_cast<uint8_t>(rows),
                          options.EscTranslate, options.Nonstop, options.PlayMusic, options.BlankScreen,
                          options.PromptAfterView);
  browser.ResetBrowserSettings();

  RestoreRowMode(platform, row_mode);
  // The rows are asked for again, since restoring the row mode can make the earlier count wrong.
  platform.MoveCursor(1, platform.ScreenRows());
  platform.SetForeground(7);
  platform.SetBackground(0);
  if (outcome == BrowseOutcome::NoCurrentDir) {
    viewer.NoteFailure(".", "the current directory cannot be found");
    return 1;
  }
  return 0;
}

}  // namespace zarpo
