/*
 * Builds each line byte by byte from a BlockFile, and drops a partly read line when a read fails.
 */
#include "platform/disk/text_file.h"

namespace zarpo {

bool TextFile::Open(const std::string& path) {
  failed_ = false;
  return file_.Open(path) == BlockFile::OpenResult::Opened;
}

bool TextFile::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  uint8_t byte = 0;
  size_t got = 0;
  for (;;) {
    if (!file_.Read(&byte, 1, got)) {
      failed_ = true;
      line.clear();
      return false;
    }
    if (got == 0 || byte == '\n') break;
    // Bytes past kMaxLine are still consumed, so the next call starts on a new line.
    if (line.size() < kMaxLine) line += static_cast<char>(byte);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace zarpo
