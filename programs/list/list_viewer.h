#pragma once
// The list viewer: a splash screen with a key panel, then the directory browser over the ".ANS" files
// of the current directory; every picked file is shown by the viewer engine.

#include <string>
#include <vector>

#include "engine/viewer.h"
#include "platform/platform.h"

namespace zarpo {

// The key panel's title, before the maker's notice.
inline constexpr std::string_view kListPanelTitle = "Z A R P O   L i s t   V i e w e r  :  ";

int RunListViewer(Platform& platform, Viewer& viewer, const std::vector<std::string>& arguments);

// The splash picture (or, on a monochrome display, the logo) and the key panel above row rows.
void ShowSplash(Platform& platform, int rows);

}  // namespace zarpo
