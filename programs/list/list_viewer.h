#pragma once
// The list viewer: a splash screen with a key panel, then the directory browser over the ".ANS" files
// of the current directory, or of the directory or pack that the first argument other than a switch
// names; every picked file is shown by the viewer engine. A start place that cannot be listed is
// refused on the report, with exit code 1.

#include <string>
#include <vector>

#include "browser/browser_settings.h"
#include "engine/viewer.h"
#include "platform/platform.h"

namespace zarpo {

// The key panel's title, before the maker's notice.
inline constexpr std::string_view kListPanelTitle = "Z A R P O   L i s t   V i e w e r  :  ";

int RunListViewer(Platform& platform, Viewer& viewer, const std::vector<std::string>& arguments);

// The pick list's settings: one column in the top left corner, its frame down to just above the key
// panel of a screen of rows rows.
void SetListSettings(BrowserSettings& settings, int rows);

// The splash picture (or, on a monochrome display, the logo) and the key panel above row rows.
void ShowSplash(Platform& platform, int rows);

}  // namespace zarpo
