/*
 * Builds the default settings and, for a monochrome display, replaces just the colours, leaving
 * placement, keys and sorting as declared.
 */
#include "browser/browser_settings.h"

namespace zarpo {

BrowserSettings DefaultBrowserSettings(bool colour_display) {
  BrowserSettings settings;
  if (!colour_display) {
    settings.FrameFg = 15;
    settings.FrameBg = 0;
    settings.HighlightFg = 15;
    settings.ListBg = 0;
    settings.FileFg = 15;
    settings.DirFg = 7;
    settings.BarFg = 0;
    settings.BarBg = 7;
  }
  return settings;
}

}  // namespace zarpo
