#pragma once
// How the parameters of a sequence read: numbers by the one number rule, kept to their low byte, and
// the items of a rendition, shared by the interpreter's steps and its quick sequences.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/number_text.h"

namespace zarpo {

// ANSI colour order to PC colour numbers.
inline constexpr uint8_t kAnsiToPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A parameter read as a number: invalid texts read as the fallback, valid ones keep their low byte.
// The usual parameter, a few decimal digits, is read at once; anything else by the full rule.
inline int ParameterNumber(std::string_view text, int invalid_value) {
  constexpr size_t kSafeDigits = 9;  // never beyond the 32-bit range
  if (!text.empty() && text.size() <= kSafeDigits) {
    int32_t value = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    if (i == text.size()) return LowByte(value);
  }
  const auto number = ReadNumberText(text);
  return number ? LowByte(*number) : invalid_value;
}

// Calls item(number) for each item of a rendition's parameter text, split at ";" (an empty text is
// one empty item); invalid and empty items read as 0.
template <typename ItemAction>
void ForEachRenditionItem(std::string_view text, const ItemAction& item) {
  for (;;) {
    const size_t separator = text.find(';');
    item(ParameterNumber(text.substr(0, separator), 0));
    if (separator == std::string_view::npos) return;
    text.remove_prefix(separator + 1);
  }
}

// The pen of the display as a value, so that a rendition can be worked out before it is taken on.
struct Pen {
  uint8_t Foreground, Background, Bold, Blink;

  // One item of a rendition: 0 resets the pen, 1 bold, 5 blink, 30-37 foreground, 40-47 background.
  void Change(int number) {
    if (number == 0) {
      *this = Pen{7, 0, 0, 0};
    } else if (number == 1) {
      Bold = 8;
    } else if (number == 5) {
      Blink = 16;
    } else if (number >= 30 && number <= 37) {
      Foreground = kAnsiToPcColour[number - 30];
    } else if (number >= 40 && number <= 47) {
      Background = kAnsiToPcColour[number - 40];
    }
  }

  // The PC attribute the pen writes in: foreground and bold in the low four bits, the background
  // above them, blink in the top bit.
  uint8_t Attribute() const {
    return static_cast<uint8_t>(Foreground | Bold | (Background << 4) | (Blink != 0 ? 0x80 : 0));
  }
  static Pen OfAttribute(uint8_t attribute) {
    return Pen{static_cast<uint8_t>(attribute & 7), static_cast<uint8_t>((attribute >> 4) & 7),
               static_cast<uint8_t>(attribute & 8), static_cast<uint8_t>((attribute & 0x80) != 0 ? 16 : 0)};
  }
};

}  // namespace zarpo
