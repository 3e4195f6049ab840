#pragma once
// The Delete / Rename / Cancel window offered after a file has been shown.

#include "engine/display_state.h"
#include "platform/platform.h"

namespace zarpo {

// Works on the file just shown (its directory prefix, name and the still-open file); the screen and
// cursor are as they were before the call when it returns, with the cursor shown.
void FileActionMenu(Platform& platform, DisplayState& display);

}  // namespace zarpo
