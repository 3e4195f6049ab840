#pragma once
// The display options of a run, the row-mode record of the /C switch, and the switch parser that all
// three programs share (each accepts its own set of letters).

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace zarpo {

struct ViewOptions {
  bool BlankScreen = true;
  bool PlayMusic = true;
  bool Nonstop = false;
  uint8_t NonstopDelay = 3;
  uint16_t BaudRate = 0;
  uint8_t EscTranslate = 0;
  bool PromptAfterView = false;
};

struct RowModeRecord {
  bool CondensedToggled = false;
  uint16_t RowsBeforeToggle = 0;
};

enum class Program { List, Show, Quick };

// An argument that begins with "/" and holds no second "/" is a switch; any other is a path.
bool IsSwitch(std::string_view argument);

// Applies one switch argument; arguments that are not switches, and letters the program does not
// accept, change nothing. /C switches the row mode at once.
void ParseSwitch(Platform& platform, Program program, std::string_view argument, ViewOptions& options,
                 RowModeRecord& rows);

// Puts back the row mode that was in force before the last /C.
void RestoreRowMode(Platform& platform, const RowModeRecord& rows);

}  // namespace zarpo
