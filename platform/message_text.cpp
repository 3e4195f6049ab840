#include "platform/message_text.h"

#include "platform/cp437.h"

namespace zarpo {

std::string MessageName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(name, i, code);
    if (length == 0) {
      shown += '?';
      ++i;
      continue;
    }
    const bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
    if (control) {
      shown += '?';
    } else {
      shown.append(name.substr(i, length));
    }
    i += length;
  }
  return shown;
}

std::string MessageCp437(std::string_view cp437_text) { return PrintableText(cp437_text); }

}  // namespace zarpo
