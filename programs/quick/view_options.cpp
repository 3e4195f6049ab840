/*
 * Recognises switch arguments and applies them to a run's options. Accepts filters the letters for
 * each program before ParseSwitch acts on them, so its cases need no program checks. Most switches
 * only store a value, but /C changes the screen at once and notes the earlier row count, which
 * RestoreRowMode later needs.
 */
#include "programs/quick/view_options.h"

#include <string_view>

#include "engine/number_text.h"

namespace zarpo {

namespace {

bool Accepts(Program program, char letter) {
  switch (letter) {
    case 'B':
    case 'C':
    case 'M':
    case 'S':
    case 'T':
      return true;
    case 'F':
      return program != Program::Show;
    case 'N':
      return program != Program::List;
    default:
      return false;
  }
}

// Compares text, not numbers: "9600" gives 9600, while "09600" and an empty value give 2400.
uint16_t LineSpeedFrom(std::string_view value) {
  for (const uint16_t speed : {19200, 9600, 2400, 1200, 300}) {
    if (value == std::to_string(speed)) return speed;
  }
  return 2400;
}

}  // namespace

bool IsSwitch(std::string_view argument) {
  return !argument.empty() && argument[0] == '/' && argument.find('/', 1) == std::string_view::npos;
}

void ParseSwitch(Platform& platform, Program program, std::string_view argument, ViewOptions& options,
                 RowModeRecord& rows) {
  if (!IsSwitch(argument) || argument.size() < 2) return;
  char letter = argument[1];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (!Accepts(program, letter)) return;
  const std::string_view value = argument.substr(2);
  switch (letter) {
    case 'B':
      options.BlankScreen = false;
      break;
    case 'C':
      rows.CondensedToggled = true;
      // Has to be read before the mode changes, or the record would hold the new row count.
      rows.RowsBeforeToggle = static_cast<uint16_t>(platform.ScreenRows());
      if (rows.RowsBeforeToggle == 25) {
        platform.SetCondensedRows();
      } else {
        platform.SetNormalRows();
      }
      break;
    case 'F':
      options.PromptAfterView = true;
      break;
    case 'M':
      options.PlayMusic = false;
      break;
    case 'N': {
      options.Nonstop = true;
      const auto delay = ReadNumberText(value);
      // A value that does not read as a number gives a delay of 3.
      options.NonstopDelay = delay ? LowByte(*delay) : 3;
      break;
    }
    case 'S':
      options.BaudRate = LineSpeedFrom(value);
      break;
    case 'T': {
      const auto byte = ReadNumberText(value);
      const uint8_t low = byte ? LowByte(*byte) : 0;
      // 0 stands for no translation character, so 27 is kept but 255 becomes 0.
      options.EscTranslate = low >= 1 && low <= 254 ? low : 0;
      break;
    }
    default:
      break;
  }
}

void RestoreRowMode(Platform& platform, const RowModeRecord& rows) {
  if (!rows.CondensedToggled) return;
  if (rows.RowsBeforeToggle == 25) {
    platform.SetNormalRows();
  } else {
    platform.SetCondensedRows();
  }
}

}  // namespace zarpo
