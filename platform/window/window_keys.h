#pragma once
// Which PC key an SDL key event is: the BIOS codes of the keyboard, taken from SDL's key symbols and
// typed text, never from guessed escape sequences.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zarpo {

// A key press as the PC key code, for the keys that type no text (arrows, function keys, Enter,
// Escape, Ctrl+letter, Alt+letter ...); nothing for the others, whose text arrives on its own.
std::optional<uint16_t> KeyOfKeyPress(SDL_Keycode key, uint16_t modifiers);

// Typed text (UTF-8) as PC key codes: each character that the PC character set has, as its byte.
std::vector<uint16_t> KeysOfTypedText(const char* utf8);

// Whether text typed with these modifiers belongs to a key press already taken (Ctrl or Alt held).
bool TextBelongsToKeyPress(uint16_t modifiers);

}  // namespace zarpo
