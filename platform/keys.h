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
constexpr uint16_t WheelUp = 515;    // the mouse wheel turned one step away from the user
constexpr uint16_t WheelDown = 516;  // and one step towards the user
constexpr uint16_t WheelLeft = 517;  // the wheel turned sideways (or with Alt or Shift held) one step left
constexpr uint16_t WheelRight = 518;  // and one step right
constexpr uint16_t Motion = 0x8000;  // pointer motion, see MotionCode
}  // namespace KeyCode

constexpr uint16_t ExtendedKey(uint8_t scan) { return KeyCode::Extended + scan; }

// Pointer motion by whole cells since the back end's previous motion event: columns to the right and
// rows down are positive, each clamped to -63..63. Only the list toolkit's reader takes these; every
// key read passes over them, as it does over the wheel.
constexpr int kMaxMotionCells = 63;
constexpr uint16_t MotionCode(int columns, int rows) {
  const auto clamp = [](int cells) {
    return cells < -kMaxMotionCells ? -kMaxMotionCells : cells > kMaxMotionCells ? kMaxMotionCells : cells;
  };
  return static_cast<uint16_t>(KeyCode::Motion | ((clamp(rows) + 64) << 7) | (clamp(columns) + 64));
}
constexpr bool IsMotionCode(uint16_t code) { return (code & KeyCode::Motion) != 0; }
constexpr int MotionColumns(uint16_t code) { return (code & 0x7F) - 64; }
constexpr int MotionRows(uint16_t code) { return ((code >> 7) & 0x7F) - 64; }
// Events of the pointer alone (motion and wheel): no key read sees them.
constexpr bool IsPointerOnlyCode(uint16_t code) {
  return IsMotionCode(code) || code == KeyCode::WheelUp || code == KeyCode::WheelDown ||
         code == KeyCode::WheelLeft || code == KeyCode::WheelRight;
}

// The one keyboard: events in arrival order. Console reads and key-object reads both take from it.
using KeyQueue = std::deque<uint16_t>;

}  // namespace zarpo
