#include <array>

#include "platform/cp437.h"
#include "platform/terminal/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace zarpo {

namespace {

struct KeyMapping {
  int CursesKey;
  uint16_t PcKey;
};

// Curses' fixed key codes and the PC keys they are. Several terminal keys may give one PC key (the
// keypad's corners, the Find and Select keys that some terminals send for Home and End).
const std::array<KeyMapping, 30> kFixedKeys = {{
    {KEY_UP, ExtendedKey(Scan::Up)},
    {KEY_DOWN, ExtendedKey(Scan::Down)},
    {KEY_LEFT, ExtendedKey(Scan::Left)},
    {KEY_RIGHT, ExtendedKey(Scan::Right)},
    {KEY_HOME, ExtendedKey(Scan::Home)},
    {KEY_A1, ExtendedKey(Scan::Home)},
    {KEY_FIND, ExtendedKey(Scan::Home)},
    {KEY_END, ExtendedKey(Scan::End)},
    {KEY_C1, ExtendedKey(Scan::End)},
    {KEY_SELECT, ExtendedKey(Scan::End)},
    {KEY_PPAGE, ExtendedKey(Scan::PageUp)},
    {KEY_A3, ExtendedKey(Scan::PageUp)},
    {KEY_NPAGE, ExtendedKey(Scan::PageDown)},
    {KEY_C3, ExtendedKey(Scan::PageDown)},
    {KEY_IC, ExtendedKey(Scan::Insert)},
    {KEY_DC, ExtendedKey(Scan::Delete)},
    {KEY_F(1), ExtendedKey(Scan::F1)},
    {KEY_F(2), ExtendedKey(Scan::F2)},
    {KEY_F(3), ExtendedKey(Scan::F3)},
    {KEY_F(4), ExtendedKey(Scan::F4)},
    {KEY_F(5), ExtendedKey(Scan::F5)},
    {KEY_F(6), ExtendedKey(Scan::F6)},
    {KEY_F(7), ExtendedKey(Scan::F7)},
    {KEY_F(8), ExtendedKey(Scan::F8)},
    {KEY_F(9), ExtendedKey(Scan::F9)},
    {KEY_F(10), ExtendedKey(Scan::F10)},
    {KEY_F(11), ExtendedKey(Scan::F11)},
    {KEY_F(12), ExtendedKey(Scan::F12)},
    {KEY_BACKSPACE, KeyCode::Backspace},
    {KEY_ENTER, KeyCode::Enter},
}};

constexpr char32_t kDelete = 0x7F;

}  // namespace

std::optional<uint16_t> TranslateCursesKey(int key, const CursesKeyCodes& extra) {
  if (key < 0) return std::nullopt;
  if (key == extra.CtrlHome) return ExtendedKey(Scan::CtrlHome);
  if (key == extra.CtrlEnd) return ExtendedKey(Scan::CtrlEnd);
  for (const KeyMapping& mapping : kFixedKeys) {
    if (mapping.CursesKey == key) return mapping.PcKey;
  }
  return std::nullopt;
}

std::optional<uint16_t> TranslateTypedCharacter(char32_t character) {
  if (character == 0) return std::nullopt;  // code 0 would read as the start of an extended key
  if (character == kDelete) return KeyCode::Backspace;
  if (character < 0x80) return static_cast<uint16_t>(character);
  std::string encoded;
  AppendUtf8(encoded, character);
  const std::string shown = ToScreenText(encoded);
  if (shown.size() != 1 || shown[0] == '?') return std::nullopt;  // not in the PC character set
  return static_cast<uint8_t>(shown[0]);
}

std::optional<uint16_t> AltLetterKey(char32_t character) {
  if (character >= U'a' && character <= U'z') return ExtendedKey(Scan::AltLetter[character - U'a']);
  if (character >= U'A' && character <= U'Z') return ExtendedKey(Scan::AltLetter[character - U'A']);
  return std::nullopt;
}

}  // namespace zarpo
