#pragma once
// The window that the post-view menu and its rename dialog share: its attributes and places, and
// how a name is shown in one of its fields.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace zarpo::file_action {

constexpr uint8_t kWindowAttribute = 27;   // light cyan on blue
constexpr uint8_t kPromptAttribute = 30;   // yellow on blue
constexpr uint8_t kShadowAttribute = 16;   // black on blue
constexpr uint8_t kHotLetterAttribute = 46;  // yellow on green
constexpr uint8_t kFocusedAttribute = 47;    // white on green
constexpr uint8_t kUnfocusedAttribute = 32;  // black on green
constexpr uint8_t kLowerHalfBlock = 220;   // a button's right shadow
constexpr uint8_t kUpperHalfBlock = 223;   // a button's bottom shadow

constexpr int kButtonRow = 11;
constexpr int kPromptRow = 8;
constexpr int kNameRow = 9;
constexpr int kFieldColumn = 7;
constexpr size_t kFieldWidth = 66;

// A name (bytes, normally UTF-8) as screen text of at most width characters; a name that is cut
// shows "~" as its last character.
inline std::string NameForField(std::string_view name, size_t width) {
  std::string shown = ToScreenText(name);
  if (shown.size() > width && width > 0) {
    shown.resize(width);
    shown.back() = '~';
  }
  return shown;
}

// Letters are taken without regard to case.
inline uint8_t UpperCase(uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}

}  // namespace zarpo::file_action
