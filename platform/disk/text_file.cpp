#include "platform/disk/text_file.h"

namespace zarpo {

bool TextFile::Open(const std::string& path) { return file_.Open(path) == BlockFile::OpenResult::Opened; }

bool TextFile::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  uint8_t byte = 0;
  size_t got = 0;
  while (file_.Read(&byte, 1, got) && got == 1) {
    if (byte == '\n') break;
    if (line.size() < kMaxLine) line += static_cast<char>(byte);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace zarpo
