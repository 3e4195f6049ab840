#pragma once
// A text file read line by line: CR LF and LF both end a line, the last line may lack its end, and at
// most 255 characters of a line are kept.

#include <string>

#include "platform/disk/block_file.h"

namespace zarpo {

class TextFile {
 public:
  static constexpr size_t kMaxLine = 255;

  bool Open(const std::string& path);  // a regular file that can be read
  bool IsOpen() const { return file_.IsOpen(); }
  // The next line without its end; false when the file is at its end (or cannot be read).
  bool ReadLine(std::string& line);
  bool AtEnd() const { return !file_.IsOpen() || file_.AtEnd(); }
  void Reset() { file_.Seek(0); }
  void Close() { file_.Close(); }

 private:
  BlockFile file_;
};

}  // namespace zarpo
