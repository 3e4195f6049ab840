/*
 * Judges from the head of a file whether it can serve as a script, by counting control bytes.
 */
#include "programs/show/script_text.h"

#include <cstdint>
#include <vector>

#include "platform/disk/block_file.h"

namespace zarpo {

namespace {

bool IsControlInText(uint8_t byte) { return byte < 32 && byte != '\r' && byte != '\n' && byte != '\t'; }

}  // namespace

bool LooksLikeScriptText(std::string_view head) {
  head = head.substr(0, kScriptHeadBytes);
  size_t controls = 0;
  for (const char character : head) {
    const auto byte = static_cast<uint8_t>(character);
    if (byte == 0) return false;
    if (IsControlInText(byte)) ++controls;
  }
  // Multiplying avoids a rounded division: 4 controls in 16 bytes pass, 5 do not, and an empty
  // head passes.
  return controls * 4 <= head.size();
}

bool ScriptFileLooksLikeText(const std::string& path) {
  BlockFile file;
  if (file.Open(path) != BlockFile::OpenResult::Opened) return true;
  std::vector<uint8_t> head(kScriptHeadBytes);
  size_t filled = 0;
  // A read may deliver less than asked, so it repeats until the buffer is full or nothing more
  // comes.
  while (filled < head.size()) {
    size_t got = 0;
    if (!file.Read(head.data() + filled, head.size() - filled, got)) return true;
    if (got == 0) break;
    filled += got;
  }
  return LooksLikeScriptText(std::string_view(reinterpret_cast<const char*>(head.data()), filled));
}

}  // namespace zarpo
