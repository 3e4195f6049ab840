// Pacing on the real clock: the elapsed time of a display of N one-byte steps at a line speed, beside
// the ideal N x StepDelay. The display is the whole of ViewAnsiFile, from the platform's creation to
// the answer of the final wait.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "bench/art_inputs.h"
#include "platform/headless/real_clock_backend.h"
#include "engine/viewer.h"
#include "platform/platform.h"

namespace zarpo::bench {

namespace {

void PacedDisplay(benchmark::State& state, uint16_t baud_rate, int steps) {
  const std::string directory = MakePrivateDirectory("zarpo-pacing");
  const std::string name = "steps.ans";
  {
    std::ofstream file(directory + name, std::ios::binary);
    file << std::string(static_cast<size_t>(steps), 'x');  // one step per byte, no line ends
  }
  double elapsed_ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    RealClockBackend backend;
    Platform platform(backend, backend);
    Viewer viewer(platform);
    viewer.ViewAnsiFile(directory, name, "", baud_rate, 3, 0, false, false, true, false);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    elapsed_ms = elapsed.count() * 1000;
  }
  const double ideal_ms = static_cast<double>(steps) * StepDelayFor(baud_rate);
  state.counters["elapsed_ms"] = elapsed_ms;
  state.counters["ideal_ms"] = ideal_ms;
  state.counters["deviation_percent"] = (elapsed_ms - ideal_ms) / ideal_ms * 100;
  std::remove((directory + name).c_str());
  std::remove(directory.c_str());
}

}  // namespace

BENCHMARK_CAPTURE(PacedDisplay, steps_2000_at_19200, 19200, 2000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PacedDisplay, steps_250_at_2400, 2400, 250)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace zarpo::bench

BENCHMARK_MAIN();
