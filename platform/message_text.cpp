/*
 * Walks a name one code point at a time, copying the original bytes of those it keeps rather than
 * encoding them anew, and leaves code page 437 text to PrintableText.
 */
#include "platform/message_text.h"

#include "platform/cp437.h"

namespace zarpo {

std::string MessageName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  ForEachUtf8(name, [&](char32_t code, std::string_view bytes) {
    const bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
    if (code == kNotUtf8 || control) {
      shown += '?';
    } else {
      shown += bytes;
    }
  });
  return shown;
}

std::string MessageCp437(std::string_view cp437_text) { return PrintableText(cp437_text); }

}  // namespace zarpo
