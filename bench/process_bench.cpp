// The whole viewer as a user starts it: zarpoq on a pseudo-terminal (80x25, TERM=xterm-256color),
// with an audio driver present (SDL's dummy driver), timed from the fork to the reaped child.
//
// - start-up: `zarpoq /N0` on a small file without music, beside `cat` of the same file on a
//   pseudo-terminal of its own; medians of interleaved runs.
// - exit after a tune: the same file with a 500 ms legato note at its end, beside the file without
//   it; what the tune adds beyond its own 500 ms is the time from the last tone's end to the end of
//   the process.
// - idle: the wake-ups (context switches of all its threads) per second of zarpoq waiting at "Press
//   any key!" after that tune, once the tune has been over for two seconds.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/art_inputs.h"

namespace zarpo::bench {

namespace {

constexpr int kTimedPairs = 41;
constexpr double kTuneMs = 500;  // MLT120L4C: one quarter note at 120, played legato
constexpr std::string_view kPicture = "ZARPO\r\n\x1b[1;33mstart-up\x1b[0m\r\n";
constexpr std::string_view kTune = "\x1b[MFMLT120L4C\x0e";
constexpr std::string_view kPrompt = "Press any key!";

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A child on a fresh pseudo-terminal, running argv with the environment a user's terminal gives.
class TerminalChild {
 public:
  explicit TerminalChild(const std::vector<std::string>& argv) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ != 0) return;
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("NO_COLOR");
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~TerminalChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (master_ >= 0) close(master_);
  }
  TerminalChild(const TerminalChild&) = delete;
  TerminalChild& operator=(const TerminalChild&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads what the child writes for up to timeout_ms; false once the terminal has closed.
  bool ReadFor(int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return true;
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return false;
      output_.append(buffer, static_cast<size_t>(got));
    }
  }
  // Reads until the text has come or the terminal closed or timeout_ms passed.
  bool ReadUntil(std::string_view text, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() >= until || !ReadFor(10)) return output_.find(text) != std::string::npos;
    }
    return true;
  }
  void ReadToEnd() {
    while (ReadFor(10'000)) {
    }
  }
  void Type(std::string_view keys) { (void)!write(master_, keys.data(), keys.size()); }
  bool Wait() {
    int status = 0;
    const bool ok = waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    reaped_ = true;
    return ok;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  std::string output_;
};

// Wall milliseconds of one whole run on a pseudo-terminal; negative when the run failed.
double TimeRun(const std::vector<std::string>& argv) {
  const auto start = Clock::now();
  TerminalChild child(argv);
  if (!child.Started()) return -1;
  child.ReadToEnd();
  if (!child.Wait()) return -1;
  return MillisecondsSince(start);
}

// The wake-ups of every thread of the process so far: its voluntary context switches, one for each
// sleep it ended (a preemption by other work on the machine is no wake-up).
long WakeUps(pid_t pid) {
  long total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

long ThreadCount(pid_t pid) {
  long count = 0;
  std::error_code error;
  for ([[maybe_unused]] const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    ++count;
  }
  return count;
}

class Files {
 public:
  Files() : directory_(MakePrivateDirectory("zarpo-process")) {
    Write(Plain(), std::string(kPicture));
    Write(Tuned(), std::string(kPicture) + std::string(kTune));
  }
  ~Files() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  std::string Plain() const { return directory_ + "plain.ans"; }
  std::string Tuned() const { return directory_ + "tuned.ans"; }

 private:
  static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string directory_;
};

// The medians of two commands' wall times, run in turn; false when a run failed.
bool InterleavedMedians(benchmark::State& state, const std::vector<std::string>& first,
                        const std::vector<std::string>& second, double& first_ms, double& second_ms) {
  std::vector<double> first_runs, second_runs;
  for (auto _ : state) {
    for (int pair = 0; pair < kTimedPairs; ++pair) {
      first_runs.push_back(TimeRun(first));
      second_runs.push_back(TimeRun(second));
    }
  }
  if (*std::min_element(first_runs.begin(), first_runs.end()) < 0 ||
      *std::min_element(second_runs.begin(), second_runs.end()) < 0) {
    state.SkipWithError("a run failed");
    return false;
  }
  first_ms = Median(first_runs);
  second_ms = Median(second_runs);
  return true;
}

void StartUpBesideCat(benchmark::State& state) {
  const Files files;
  double viewer_ms = 0, cat_ms = 0;
  if (!InterleavedMedians(state, {ZARPO_QUICK_VIEWER, "/N0", files.Plain()}, {"cat", files.Plain()}, viewer_ms, cat_ms)) {
    return;
  }
  state.counters["viewer_ms"] = viewer_ms;
  state.counters["cat_ms"] = cat_ms;
}

void ExitAfterTune(benchmark::State& state) {
  const Files files;
  double tuned_ms = 0, plain_ms = 0;
  if (!InterleavedMedians(state, {ZARPO_QUICK_VIEWER, "/N0", files.Tuned()}, {ZARPO_QUICK_VIEWER, "/N0", files.Plain()},
                          tuned_ms, plain_ms)) {
    return;
  }
  state.counters["tuned_ms"] = tuned_ms;
  state.counters["plain_ms"] = plain_ms;
  state.counters["tune_ms"] = kTuneMs;
  state.counters["after_tune_ms"] = tuned_ms - plain_ms - kTuneMs;
}

void IdleAtPrompt(benchmark::State& state) {
  const Files files;
  constexpr int kSettleMs = 2000;
  constexpr int kMeasureMs = 5000;
  double per_second = -1;
  long threads = 0;
  for (auto _ : state) {
    TerminalChild child({ZARPO_QUICK_VIEWER, files.Tuned()});
    if (!child.Started() || !child.ReadUntil(kPrompt, 10'000)) break;
    child.ReadFor(kSettleMs);
    const long before = WakeUps(child.Pid());
    const auto start = Clock::now();
    child.ReadFor(kMeasureMs);
    const long after = WakeUps(child.Pid());
    per_second = static_cast<double>(after - before) / (MillisecondsSince(start) / 1000);
    threads = ThreadCount(child.Pid());
    child.Type("x");
    child.ReadToEnd();
    if (!child.Wait()) per_second = -1;
  }
  if (per_second < 0) {
    state.SkipWithError("the viewer did not wait at its prompt and end on a key");
    return;
  }
  state.counters["wakeups_per_second"] = per_second;
  state.counters["threads"] = static_cast<double>(threads);
}

}  // namespace

BENCHMARK(StartUpBesideCat)->Name("process/startup_vs_cat")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ExitAfterTune)->Name("process/exit_after_tune")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleAtPrompt)->Name("process/idle_wakeups")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace zarpo::bench

BENCHMARK_MAIN();
