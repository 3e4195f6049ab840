#pragma once
// The directory browser on the headless back end, over a temporary directory that stands in for the
// current directory.

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/file_list.h"
#include "platform/window_toolkit.h"
#include "programs/list/list_viewer.h"
#include "test_support.h"

namespace zarpo {

struct BrowserRig {
  HeadlessBackend backend;
  Platform platform{backend, backend};
  Viewer viewer{platform};
  WindowToolkit kit{platform};
  Browser browser{platform, kit, viewer};
  TempDir dir;

  BrowserRig() {
    browser.CurrentDirectory = [this]() -> std::optional<std::string> { return RemoveSlash(dir.Path()); };
  }

  // The list viewer's box: one column at the top left, no header.
  void UseListViewerSettings(int rows = 25) { SetListSettings(browser.Settings, rows); }

  // A file with a size and a local modification time.
  std::string File(const std::string& name, size_t size = 1, int year = 2020, int month = 6, int day = 15,
                   int hour = 10, int minute = 30) {
    const std::string path = dir.Write(name, std::string(size, 'x'));
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    utime(path.c_str(), &times);
    return path;
  }
  void Directory(const std::string& name) { mkdir((dir.Path() + name).c_str(), 0755); }

  // Starts a browse as BrowseDirectory does, up to the first listing, without the pick loop.
  void List(const std::string& mask = "*.ANS", int rows = 25) {
    browser.StartBrowse(mask, static_cast<uint8_t>(rows));
    browser.State().StartDir = RemoveSlash(dir.Path());
    browser.SplitPathSpec();
    browser.ComputeGeometry();
    browser.State().ShortBottom = browser.State().Bottom;
    browser.ReadDirectory();
  }

  // Names in display order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int64_t n = 1; n <= browser.State().Count; ++n) names.push_back(browser.EntryAt(n).FullName);
    return names;
  }

  std::string Row(int row) const { return ScreenRowText(platform.Screen(), row); }
  std::string RowBytes(int row) const { return ScreenRowBytes(platform.Screen(), row); }
  const Cell& At(int column, int row) const { return platform.Screen().At(column, row); }
};

}  // namespace zarpo
