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
  // A file that could not be read counts as ended, so that no reading loop can spin on it.
  bool AtEnd() const { return !file_.IsOpen() || file_.AtEnd() || failed_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return file_.Error(); }
  void Reset() { failed_ = !file_.Seek(0); }
  void Close() { file_.Close(); }

 private:
  BlockFile file_;
  bool failed_ = false;
};

}  // namespace zarpo
