#pragma once
// Keys as the PC BIOS delivers them, and the 16-bit codes of the screen toolkit's key object.

#include <cstdint>
#include <deque>

namespace zarpo {

// Standard PC scan codes of the extended keys.
namespace Scan {
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                  F10 = 68, F11 = 133, F12 = 134;
constexpr uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                  PageDown = 81, Insert = 82, Delete = 83, CtrlEnd = 117, CtrlHome = 119;
// Alt+letter, indexed by letter - 'A'.
constexpr uint8_t AltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace Scan

// Codes of the key object: a character code for an ordinary key, 256 + scan code for an extended key,
// and the mouse buttons.
namespace KeyCode {
constexpr uint16_t Extended = 256;
constexpr uint16_t LeftButton = 513;
constexpr uint16_t RightButton = 514;
constexpr uint16_t Escape = 27;
constexpr uint16_t Enter = 13;
constexpr uint16_t Tab = 9;
constexpr uint16_t Backspace = 8;
}  // namespace KeyCode

constexpr uint16_t ExtendedKey(uint8_t scan) { return KeyCode::Extended + scan; }

// The one keyboard: events in arrival order. Console reads and key-object reads both take from it.
using KeyQueue = std::deque<uint16_t>;

}  // namespace zarpo
