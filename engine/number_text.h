#pragma once
// Numbers in texts (switch values, escape-sequence parameters), read by one rule: leading blanks
// skipped, an optional sign, then decimal digits, or "$" and hexadecimal digits; nothing may follow.
// Anything else, an empty text, or a value beyond the 32-bit signed range makes the text invalid.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zarpo {

std::optional<int32_t> ReadNumberText(std::string_view text);

// The low eight bits of a number (the number modulo 256).
inline uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF); }

}  // namespace zarpo
