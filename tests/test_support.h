#pragma once
// Shared pieces of the tests: a temporary directory, and a rig that runs the viewer engine on the
// headless back end.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/viewer.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen_text.h"
#include "programs/quick/view_options.h"

namespace zarpo {

// Reaches the engine's stages, so that a test can look at the screen before the closing.
class ViewerTestAccess {
 public:
  // Opens and shows the file without closing the display (no status line, no final wait).
  static bool ShowWithoutClosing(Viewer& viewer, const std::string& path, const ViewOptions& options) {
    if (!viewer.OpenShownFile("", path)) return false;
    viewer.state_.Nonstop = options.Nonstop;
    viewer.state_.NonstopDelay = options.NonstopDelay;
    viewer.state_.PlayMusic = options.PlayMusic;
    viewer.SetUpDisplay("", path, "", options.BaudRate, options.EscTranslate, options.BlankScreen);
    viewer.ShowBlocks();
    viewer.state_.ShownFile.Close();
    return true;
  }
};

// A file's whole content (empty when it cannot be read).
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}


// What was written to a temporary file (from its start to where it stands), the file closed.
inline std::string WrittenAndClosed(std::FILE* file) {
  std::string text(static_cast<size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

// The default options with the line paced at baud bits a second.
inline ViewOptions PacedAt(uint16_t baud) {
  ViewOptions options;
  options.BaudRate = baud;
  return options;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarpo-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    path_ += '/';
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string full = path_ + name;
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
  }

 private:
  std::string path_;
};

// The engine on the headless back end, with a temporary directory for its files.
struct EngineRig {
  HeadlessBackend backend;
  Platform platform{backend, backend};
  Viewer viewer{platform};
  TempDir dir;

  // Shows bytes as a file and stops before the closing, so the picture and cursor can be read.
  void Interpret(std::string_view bytes, const ViewOptions& options = {}) {
    const std::string path = dir.Write("art.ans", bytes);
    ViewerTestAccess::ShowWithoutClosing(viewer, path, options);
  }
  // The whole display, closing included.
  uint16_t View(std::string_view bytes, const ViewOptions& options = {}) {
    dir.Write("art.ans", bytes);
    return viewer.ViewAnsiFile(dir.Path(), "art.ans", "", options.BaudRate, options.NonstopDelay,
                               options.EscTranslate, options.Nonstop, options.PlayMusic,
                               options.BlankScreen, options.PromptAfterView);
  }
  const Cell& At(int column, int row) const { return platform.Screen().At(column, row); }
  std::string Row(int row) const { return ScreenRowText(platform.Screen(), row); }
  std::string RowBytes(int row) const { return ScreenRowBytes(platform.Screen(), row); }
  int Column() const { return platform.CursorColumn(); }
  int CursorRow() const { return platform.CursorRow(); }
};

}  // namespace zarpo
