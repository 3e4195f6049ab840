#include "engine/file_action_menu.h"

namespace zarpo {

void FileActionMenu(Platform& /*platform*/, DisplayState& display) { display.ShownFile.Close(); }

}  // namespace zarpo
