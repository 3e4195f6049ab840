// Memory: the peak resident memory of a fresh process that views a generated 100 MB file, beside one
// that views a 10 MB file and one that views a 1 KB file. The viewer keeps one block buffer whatever
// the file's size, and the rows that scrolled off the screen up to a fixed 10,000: the two large
// files, whose every line scrolls a row, pass that bound, and the 100 MB one should take no more
// than the 10 MB one.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/art_inputs.h"
#include "bench/generated_art.h"

extern char** environ;

namespace zarpo::bench {

namespace {

// Runs the viewer in a child process on the file and reads the peak it reports, and the rows that
// scrolled; -1 on failure.
long PeakOfViewing(const std::string& path, long& rows_scrolled) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  const std::string helper = ZARPO_VIEW_ONCE;
  char* const arguments[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, helper.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(channel[1]);
  std::string output;
  char buffer[256];
  ssize_t got;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
  close(channel[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  long peak_kb = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(output.c_str(), "peak_kb %ld rows_scrolled %ld", &peak_kb, &rows_scrolled) != 2) {
    return -1;
  }
  return peak_kb;
}

void PeakMemory(benchmark::State& state, size_t file_bytes, bool scrolling) {
  const std::string directory = MakePrivateDirectory("zarpo-memory");
  const std::string path = directory + "generated.ans";
  if (!WriteMixedArtFile(path, file_bytes, scrolling)) {
    state.SkipWithError("the generated file could not be written");
    return;
  }
  long peak_kb = -1;
  long rows_scrolled = 0;
  for (auto _ : state) peak_kb = PeakOfViewing(path, rows_scrolled);
  std::remove(path.c_str());
  std::remove(directory.c_str());
  if (peak_kb < 0) {
    state.SkipWithError("the viewing process failed");
    return;
  }
  state.counters["peak_kb"] = static_cast<double>(peak_kb);
  state.counters["file_bytes"] = static_cast<double>(file_bytes);
  state.counters["rows_scrolled"] = static_cast<double>(rows_scrolled);
}

}  // namespace

// The two large files scroll a row with every line, far past the history's bound.
BENCHMARK_CAPTURE(PeakMemory, file_1KB, 1024, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, file_10MB, 10 * 1024 * 1024, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, file_100MB, 100 * 1024 * 1024, true)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace zarpo::bench

BENCHMARK_MAIN();
