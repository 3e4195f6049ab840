// Packs read by the directory browser, over the packs that bench/make_packs.py wrote (the directory
// in ZARPO_PACKS):
//   pack_list        Browser::ReadDirectory of art-pack.zip's root (300 members; the list viewer's
//                    settings, headless, the pack read afresh each time) beside libarchive's own loop
//                    over every header of the same pack;
//   folder_of_packs  Browser::ReadDirectory of a folder of 1,000 packs beside a folder of 1,000 plain
//                    files of the same sizes.

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "programs/list/list_viewer.h"
#include "tests/browser_rig.h"

namespace zarpo::bench {

namespace {

constexpr int kRows = 25;

// The browser with the list viewer's settings over the directory; nothing read yet.
void SetUp(BrowserRig& rig, const std::string& directory) {
  rig.backend.SetLogTones(false);
  SetListSettings(rig.browser.Settings, kRows);
  rig.browser.StartBrowse(directory + "*.ANS", kRows);
  rig.browser.SplitPathSpec();
  rig.browser.ComputeGeometry();
}

// Each time a fresh list, and no pack kept from the time before: the pack is read each time.
void ReadIntoList(benchmark::State& state, const std::string& directory) {
  BrowserRig rig;
  SetUp(rig, directory);
  for (auto _ : state) {
    state.PauseTiming();
    rig.browser.FreeList();
    rig.viewer.Packs() = PackShelf();
    state.ResumeTiming();
    rig.browser.ReadDirectory();
  }
  state.counters["entries"] = static_cast<double>(rig.browser.State().Count);
  if (rig.browser.State().Count < 2) state.SkipWithError("nothing was listed");
}

// libarchive's own loop over the pack's headers, as its documentation shows it.
size_t ReadHeaders(const std::string& pack) {
  struct archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  size_t headers = 0;
  if (archive_read_open_filename(reader, pack.c_str(), 64 * 1024) == ARCHIVE_OK) {
    struct archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) ++headers;
  }
  archive_read_free(reader);
  return headers;
}

void LoopOverHeaders(benchmark::State& state, const std::string& pack) {
  size_t headers = 0;
  for (auto _ : state) benchmark::DoNotOptimize(headers = ReadHeaders(pack));
  state.counters["entries"] = static_cast<double>(headers);
}

void Register(const std::string& name, void (*function)(benchmark::State&, const std::string&),
              const std::string& path) {
  benchmark::RegisterBenchmark(name.c_str(), function, path)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

}  // namespace zarpo::bench

int main(int argc, char** argv) {
  using namespace zarpo::bench;
  benchmark::Initialize(&argc, argv);
  const char* packs = std::getenv("ZARPO_PACKS");
  if (packs == nullptr || packs[0] == '\0') {
    std::fprintf(stderr, "pack: ZARPO_PACKS names no directory of packs (bench/make_packs.py makes one)\n");
    return 1;
  }
  // The browser takes a relative directory from where its browse started, not from here.
  const std::string directory = std::filesystem::absolute(packs).string() + "/";
  Register("pack_list/browser", ReadIntoList, directory + "art-pack.zip/");
  Register("pack_list/libarchive", LoopOverHeaders, directory + "art-pack.zip");
  Register("folder_of_packs/packs", ReadIntoList, directory + "packs/");
  Register("folder_of_packs/files", ReadIntoList, directory + "files/");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
