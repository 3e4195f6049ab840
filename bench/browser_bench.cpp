// The directory browser on a directory of 65,535 files, made once for the run in the temporary
// directory and removed after:
//   browser_read        Browser::ReadDirectory (the list viewer's settings, headless) beside listing the
//                       directory with opendir/readdir/fstatat alone;
//   browser_sort        SortList on each key beside std::stable_sort of the same key;
//   browser_bar         the screen work of one bar move (Down) within the page, and of one that scrolls;
//   browser_bar_bytes   what the terminal back end writes for those moves in a run of the list viewer;
//   list_return         what it writes to put the list back after a view, beside a full repaint of the
//                       same screen, for each corpus picture;
// the bytes in each colour mode of the terminal.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/art_inputs.h"
#include "bench/terminal_capture.h"
#include "programs/list/list_viewer.h"
#include "tests/browser_rig.h"

namespace zarpo::bench {

namespace {

constexpr size_t kListedFiles = 65535;
constexpr int kRows = 25;
constexpr const char* kListMask = "*.ANS";

// --- The directory --------------------------------------------------------------------------------

// Long names with mixed-case extensions, sizes from empty to gigabytes (the files are sparse) with many
// equal small sizes, and times over fifty years with a third of them in a few clusters, as an unpacked
// archive leaves them: every sort key but the DOS order and the names has many ties.
class ListedDirectory {
 public:
  explicit ListedDirectory(size_t files) {
    std::mt19937 random(20261220);
    for (size_t n = 0; n < files; ++n) MakeFile(n, random);
  }
  const std::string& Path() const { return directory_.Path(); }

 private:
  static std::string NameOf(size_t n, std::mt19937& random) {
    static constexpr std::array<const char*, 8> kWords = {"collected", "summer-party", "intro", "logo",
                                                          "members.only", "ascii-wall", "door", "news"};
    static constexpr std::array<const char*, 3> kExtensions = {"ans", "ANS", "Ans"};
    char name[128];
    std::snprintf(name, sizeof name, "%s-%s-issue-%05zu-by-the-whole-group.%s", kWords[random() % 8],
                  kWords[random() % 8], n, kExtensions[random() % 3]);
    return name;
  }
  static off_t SizeOf(std::mt19937& random) {
    const unsigned kind = random() % 100;
    if (kind < 40) return static_cast<off_t>(random() % 4096);
    if (kind < 90) return static_cast<off_t>(4096 + random() % (2u << 20));
    if (kind < 99) return static_cast<off_t>((2u << 20) + random() % (200u << 20));
    return static_cast<off_t>((1ull << 30) + (random() % 5000) * (1ull << 20));
  }
  static time_t TimeOf(std::mt19937& random) {
    constexpr time_t kFrom = 631152000;     // 1990-01-01
    constexpr time_t kSpan = 1577836800;    // fifty years
    constexpr time_t kCluster = 883612800;  // 1998-01-01
    if (random() % 3 == 0) return kCluster + static_cast<time_t>(random() % 8) * 86400;
    return kFrom + static_cast<time_t>(random() % static_cast<uint32_t>(kSpan));
  }
  void MakeFile(size_t n, std::mt19937& random) {
    const std::string path = Path() + NameOf(n, random);
    const int file = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (file < 0) return;
    if (ftruncate(file, SizeOf(random)) != 0) std::perror("ftruncate");
    const timespec times[2] = {{TimeOf(random), 0}, {TimeOf(random), 0}};
    futimens(file, times);
    close(file);
  }

  TempDir directory_;
};

// The baseline: the directory listed with the system's calls alone.
size_t ListWithSystemCalls(const std::string& directory) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return 0;
  size_t total = 0;
  while (const dirent* entry = readdir(listing)) {
    struct stat info {};
    if (fstatat(dirfd(listing), entry->d_name, &info, 0) == 0) total += static_cast<size_t>(info.st_size);
  }
  closedir(listing);
  return total;
}

// --- The browser on the headless back end (the tests' rig) ---------------------------------------

// The browser with the list viewer's settings over the directory; nothing read yet.
void SetUp(BrowserRig& rig, const std::string& directory) {
  rig.backend.SetLogTones(false);
  SetListSettings(rig.browser.Settings, kRows);
  rig.browser.StartBrowse(directory + kListMask, kRows);
  rig.browser.SplitPathSpec();
  rig.browser.ComputeGeometry();
}

// Keys one millisecond apart from now, then Escape, so that the pick loop presents after each.
void ScheduleKeys(HeadlessBackend& backend, uint16_t key, int count) {
  const int64_t now_ms = backend.NowUs() / 1000;
  for (int n = 1; n <= count; ++n) backend.ScheduleKey(now_ms + n, key);
  backend.ScheduleKey(now_ms + count + 1, KeyCode::Escape);
}

void ReadIntoList(benchmark::State& state, const std::string& directory) {
  BrowserRig rig;
  SetUp(rig, directory);
  for (auto _ : state) {
    state.PauseTiming();
    rig.browser.FreeList();
    state.ResumeTiming();
    rig.browser.ReadDirectory();
  }
  state.counters["entries"] = static_cast<double>(rig.browser.State().Count);
}

void ListDirectory(benchmark::State& state, const std::string& directory) {
  for (auto _ : state) benchmark::DoNotOptimize(ListWithSystemCalls(directory));
}

void SortOnKey(benchmark::State& state, const std::vector<FileEntry>& listed, int key, bool standard) {
  std::vector<FileEntry> entries;
  for (auto _ : state) {
    state.PauseTiming();
    entries = listed;
    state.ResumeTiming();
    if (standard) {
      std::stable_sort(entries.begin(), entries.end(),
                       [key](const FileEntry& a, const FileEntry& b) { return EntryGreater(b, a, key); });
    } else {
      SortList(entries, key);
    }
  }
}

// Down through the page from its top (each a move of the bar), or from its bottom (each a scroll).
void MoveBarDown(benchmark::State& state, const std::string& directory, bool scrolling) {
  BrowserRig rig;
  SetUp(rig, directory);
  rig.browser.ReadDirectory();
  BrowseState& list = rig.browser.State();
  const int moves = list.VisibleRows - 1;
  int16_t outcome = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.browser.GoTop();
    if (scrolling) {
      list.Current = list.Last;
      rig.browser.RedrawPage();
    }
    ScheduleKeys(rig.backend, ExtendedKey(Scan::Down), moves);
    state.ResumeTiming();
    rig.browser.PickLoop(outcome);
  }
  state.SetItemsProcessed(state.iterations() * moves);
}

// --- Runs of the list viewer, and what the terminal writes for them ------------------------------

// The headless back end keeping every presented screen with the virtual time it was presented at.
class FrameRecorder : public HeadlessBackend {
 public:
  struct Frame {
    int64_t TimeUs;
    ScreenBuffer Screen;
  };
  void Present(const ScreenView& view) override {
    frames_.push_back({NowUs(), view.Copy()});
    HeadlessBackend::Present(view);
  }
  const std::vector<Frame>& Frames() const { return frames_; }

 private:
  std::vector<Frame> frames_;
};

// Far apart, so that no key comes while a picture plays its music on the virtual clock.
constexpr int64_t kKeySpacingMs = 1'000'000'000;

// The screens that the list viewer presents when it runs in the directory with these keys, and for
// each key the screen it showed while it waited for that key.
struct ListViewerRun {
  std::vector<ScreenBuffer> Frames;
  std::vector<size_t> WaitingFor;  // per key: the index of the last frame presented before it came
};

ListViewerRun RunListViewerWith(const std::string& directory, const std::vector<uint16_t>& keys) {
  FrameRecorder backend;
  backend.SetLogTones(false);
  for (size_t n = 0; n < keys.size(); ++n) {
    backend.ScheduleKey(static_cast<int64_t>(n + 1) * kKeySpacingMs, keys[n]);
  }
  Platform platform(backend, backend);
  Viewer viewer(platform);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  RunListViewer(platform, viewer, {});
  std::filesystem::current_path(before);

  ListViewerRun run;
  for (const FrameRecorder::Frame& frame : backend.Frames()) run.Frames.push_back(frame.Screen);
  for (size_t n = 0; n < keys.size(); ++n) {
    const int64_t arrives_us = static_cast<int64_t>(n + 1) * kKeySpacingMs * 1000;
    size_t last = 0;
    const std::vector<FrameRecorder::Frame>& frames = backend.Frames();
    for (size_t at = 0; at < frames.size() && frames[at].TimeUs < arrives_us; ++at) last = at;
    run.WaitingFor.push_back(last);
  }
  return run;
}

// The bytes that the terminal back end writes for frame `at` of the run, every frame before it
// presented first as the run presented them.
std::string BytesOfFrame(const ListViewerRun& run, size_t at, const TerminalColours& colours) {
  const auto end = run.Frames.begin() + static_cast<std::ptrdiff_t>(at + 1);
  const std::vector<ScreenBuffer> shown(run.Frames.begin(), end);
  const TerminalBytes bytes = PresentOnTerminal(shown, colours);
  return bytes.Complete ? bytes.Presented[at] : std::string();
}

// Screens equal cell for cell (the presented rows) and in their cursor.
bool SameScreen(const ScreenBuffer& a, const ScreenBuffer& b) {
  return a.Rows() == b.Rows() && a.Cursor() == b.Cursor() &&
         std::equal(a.Cells().begin(), a.Cells().begin() + a.Rows() * kScreenColumns, b.Cells().begin());
}

// Down through the page from its top, each a move of the bar; the worst of them. Or Down from its
// bottom, a scroll.
void BarMoveBytes(benchmark::State& state, const std::string& directory, bool scrolling,
                  const TerminalColours& colours) {
  const size_t moves = kRows - 8;  // the page's rows: then the bar is at its bottom, and one more scrolls
  std::vector<uint16_t> keys(scrolling ? moves : moves - 1, ExtendedKey(Scan::Down));
  keys.push_back(KeyCode::Escape);
  size_t worst = 0;
  bool complete = false;
  for (auto _ : state) {
    const ListViewerRun run = RunListViewerWith(directory, keys);
    const TerminalBytes bytes = PresentOnTerminal(run.Frames, colours);
    complete = bytes.Complete;
    for (size_t key = scrolling ? moves - 1 : 0; complete && key + 1 < keys.size(); ++key) {
      worst = std::max(worst, bytes.Presented[run.WaitingFor[key + 1]].size());
    }
  }
  if (!complete) {
    state.SkipWithError("the terminal back end did not present the list");
    return;
  }
  state.counters["terminal_bytes"] = static_cast<double>(worst);
}

// A directory of the corpus pictures side by side; the list shows ".." and then the pictures by name.
class PictureDirectory {
 public:
  explicit PictureDirectory(const std::vector<std::string>& pictures) {
    for (const std::string& picture : pictures) {
      const std::string name = std::filesystem::path(picture).filename().string();
      std::filesystem::copy_file(picture, Path() + name);
      names_.push_back(name);
    }
    std::sort(names_.begin(), names_.end());
  }
  const std::string& Path() const { return directory_.Path(); }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  TempDir directory_;
  std::vector<std::string> names_;
};

// Down to the picture, Enter picks it, Enter ends its view at "Press any key!", Escape leaves the list.
void ListReturnBytes(benchmark::State& state, const PictureDirectory& pictures, size_t picture,
                     const TerminalColours& colours) {
  std::vector<uint16_t> keys(picture + 1, ExtendedKey(Scan::Down));
  const size_t pick = keys.size();
  keys.insert(keys.end(), {KeyCode::Enter, KeyCode::Enter, KeyCode::Escape});
  std::string restore;
  std::string repaint;
  bool restored = false;
  for (auto _ : state) {
    const ListViewerRun run = RunListViewerWith(pictures.Path(), keys);
    const size_t list = run.WaitingFor[pick];
    const size_t viewed = run.WaitingFor[pick + 1];
    const size_t back = run.WaitingFor[pick + 2];
    restored = viewed > list && back > viewed && SameScreen(run.Frames[back], run.Frames[list]);
    restore = BytesOfFrame(run, back, colours);
    const TerminalBytes fresh = PresentOnTerminal({run.Frames[back]}, colours);
    repaint = fresh.Complete ? fresh.Presented[0] : std::string();
  }
  if (!restored || restore.empty() || repaint.empty()) {
    state.SkipWithError("the list did not come back as it was, or the terminal did not present it");
    return;
  }
  state.counters["restore_bytes"] = static_cast<double>(restore.size());
  state.counters["repaint_bytes"] = static_cast<double>(repaint.size());
}

// --- Registration ---------------------------------------------------------------------------------

constexpr std::array<std::pair<int, const char*>, 5> kSortKeys = {{{SortKey::DosOrder, "DosOrder"},
                                                                   {SortKey::ByName, "ByName"},
                                                                   {SortKey::ByExtension, "ByExtension"},
                                                                   {SortKey::BySize, "BySize"},
                                                                   {SortKey::ByTime, "ByTime"}}};

std::vector<FileEntry> ListedEntries(const std::string& directory) {
  BrowserRig rig;
  SetUp(rig, directory);
  rig.browser.ReadDirectory();
  return rig.browser.State().Entries;
}

void RegisterTimings(const std::string& directory, const std::vector<FileEntry>& listed) {
  benchmark::RegisterBenchmark("browser_read/list", ReadIntoList, directory)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("browser_read/readdir", ListDirectory, directory)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (const auto& [key, name] : kSortKeys) {
    for (const bool standard : {false, true}) {
      const std::string label =
          std::string("browser_sort/") + (standard ? "stable_sort/" : "SortList/") + name;
      benchmark::RegisterBenchmark(label.c_str(), SortOnKey, std::cref(listed), key, standard)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("browser_bar/move", MoveBarDown, directory, false)->UseRealTime();
  benchmark::RegisterBenchmark("browser_bar/scroll", MoveBarDown, directory, true)->UseRealTime();
}

// In each colour mode of the terminal.
void RegisterBytes(const std::string& directory, const PictureDirectory& pictures) {
  for (const TerminalColours& colours : {kAnsiColours, kXterm256Colours, kTrueColours}) {
    const std::string mode = std::string(colours.Name) + "/";
    for (const bool scrolling : {false, true}) {
      const std::string label = "browser_bar_bytes/" + mode + (scrolling ? "scroll" : "move");
      benchmark::RegisterBenchmark(label.c_str(), BarMoveBytes, directory, scrolling, colours)->Iterations(1);
    }
    for (size_t n = 0; n < pictures.Names().size(); ++n) {
      const std::string label = "list_return/" + mode + pictures.Names()[n];
      benchmark::RegisterBenchmark(label.c_str(), ListReturnBytes, std::cref(pictures), n, colours)
          ->Iterations(1);
    }
  }
}

}  // namespace

}  // namespace zarpo::bench

int main(int argc, char** argv) {
  using namespace zarpo::bench;
  benchmark::Initialize(&argc, argv);
  const ListedDirectory listed_directory(kListedFiles);
  const std::vector<zarpo::FileEntry> listed = ListedEntries(listed_directory.Path());
  std::vector<std::string> files = CorpusFiles(CorpusDirectory());
  if (files.empty()) {
    std::fprintf(stderr, "browser: no corpus at %s; the project's examples instead\n",
                 CorpusDirectory().c_str());
    files = CorpusFiles(ZARPO_EXAMPLES);
  }
  const PictureDirectory pictures(files);
  RegisterTimings(listed_directory.Path(), listed);
  RegisterBytes(listed_directory.Path(), pictures);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
