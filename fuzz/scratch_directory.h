#pragma once
// A private directory for the files of one fuzzing process, removed when the process ends.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace zarpo::fuzz {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    // Memory-backed where the machine has it: every input is written as a file.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zarpo-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) pattern = std::filesystem::temp_directory_path();
    path_ = pattern + "/";
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zarpo::fuzz
