/*
 * Turns SDL keyboard input into the key codes that the window back end queues. KeyOfKeyPress
 * answers for the keys in the two tables and for letters held with Ctrl or left Alt, while other
 * characters come through KeysOfTypedText. TextBelongsToKeyPress keeps the two paths apart, so
 * that one keystroke is not queued twice.
 */
#include "platform/window/window_keys.h"

#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zarpo {

namespace {

struct ExtendedKeyRow {
  SDL_Keycode Key;
  uint8_t Scan;
};

constexpr ExtendedKeyRow kExtendedKeys[] = {
    {SDLK_F1, Scan::F1},         {SDLK_F2, Scan::F2},           {SDLK_F3, Scan::F3},
    {SDLK_F4, Scan::F4},         {SDLK_F5, Scan::F5},           {SDLK_F6, Scan::F6},
    {SDLK_F7, Scan::F7},         {SDLK_F8, Scan::F8},           {SDLK_F9, Scan::F9},
    {SDLK_F10, Scan::F10},       {SDLK_F11, Scan::F11},         {SDLK_F12, Scan::F12},
    {SDLK_UP, Scan::Up},         {SDLK_DOWN, Scan::Down},       {SDLK_LEFT, Scan::Left},
    {SDLK_RIGHT, Scan::Right},   {SDLK_HOME, Scan::Home},       {SDLK_END, Scan::End},
    {SDLK_PAGEUP, Scan::PageUp}, {SDLK_PAGEDOWN, Scan::PageDown}, {SDLK_INSERT, Scan::Insert},
    {SDLK_DELETE, Scan::Delete},
};

struct CharacterKeyRow {
  SDL_Keycode Key;
  uint16_t Code;
};

constexpr CharacterKeyRow kControlKeys[] = {
    {SDLK_RETURN, KeyCode::Enter},   {SDLK_KP_ENTER, KeyCode::Enter}, {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
};

bool Held(uint16_t modifiers, uint16_t which) { return (modifiers & which) != 0; }

}  // namespace

std::optional<uint16_t> KeyOfKeyPress(SDL_Keycode key, uint16_t modifiers) {
  const bool ctrl = Held(modifiers, KMOD_CTRL);
  // Right Alt does not count: many layouts use it as AltGr to type characters, which arrive as
  // text.
  const bool alt = Held(modifiers, KMOD_LALT);
  // kExtendedKeys holds Home and End too, so their Ctrl forms must be tested before its loop.
  if (ctrl && key == SDLK_HOME) return ExtendedKey(Scan::CtrlHome);
  if (ctrl && key == SDLK_END) return ExtendedKey(Scan::CtrlEnd);
  for (const ExtendedKeyRow& row : kExtendedKeys) {
    if (row.Key == key) return ExtendedKey(row.Scan);
  }
  for (const CharacterKeyRow& row : kControlKeys) {
    if (row.Key == key) return row.Code;
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    const int letter = key - SDLK_a;
    if (alt) return ExtendedKey(Scan::AltLetter[letter]);
    // Ctrl-A gives 1 and Ctrl-Z 26.
    if (ctrl) return static_cast<uint16_t>(letter + 1);
  }
  return std::nullopt;
}

bool TextBelongsToKeyPress(uint16_t modifiers) { return Held(modifiers, KMOD_CTRL | KMOD_LALT); }

std::vector<uint16_t> KeysOfTypedText(const char* utf8) {
  std::vector<uint16_t> keys;
  const std::string text(utf8);
  size_t start = 0;
  while (start < text.size()) {
    // Continuation bytes stay with their lead byte: C3 A9 is one character of length 2.
    size_t length = 1;
    while (start + length < text.size() && (static_cast<uint8_t>(text[start + length]) & 0xC0) == 0x80) ++length;
    const std::string character = text.substr(start, length);
    const std::string screen = ToScreenText(character);
    // A "?" made from another character is dropped. The cast keeps codes from 128 up from being
    // sign-extended.
    if (screen.size() == 1 && (screen != "?" || character == "?")) keys.push_back(static_cast<uint8_t>(screen[0]));
    start += length;
  }
  return keys;
}

}  // namespace zarpo
