#pragma once
// The second stage of the post-view menu: a new name for the file just shown, edited in a field, and
// Proceed / Cancel buttons, drawn inside the menu's window.

#include "engine/display_state.h"
#include "platform/platform.h"

namespace zarpo {

enum class RenameOutcome {
  Untouched,  // Esc, Cancel, or a new name equal to the present one
  Renamed,
  Refused,  // the system did not rename the file; nothing was changed
};

// Runs the dialog over the menu's window and renames the file when the user proceeds. The caller
// restores the screen; the console colours are left black on cyan.
RenameOutcome RunRenameDialog(Platform& platform, const DisplayState& display);

}  // namespace zarpo
