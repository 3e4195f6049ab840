/*
 * Reads a text in one left-to-right pass, gathering digits in a 64-bit magnitude and applying the
 * sign last.
 */
#include "engine/number_text.h"

namespace zarpo {

std::optional<int32_t> ReadNumberText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Ends blank texts and a lone sign or "$", so the loop sees at least one character.
  if (i == text.size()) return std::nullopt;
  constexpr int64_t kLimit = int64_t{1} << 31;  // magnitude of the most negative value
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    // Testing after each digit keeps the magnitude from overflowing 64 bits, however long the
    // text.
    if (magnitude > kLimit) return std::nullopt;
  }
  // "-2147483648" fits, "2147483648" does not.
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace zarpo
