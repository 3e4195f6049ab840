// End to end: the tone driver plays music texts through the sound card speaker into SDL's disk audio
// driver, and the samples it wrote are measured: the length of every run of tone and of silence, and
// the frequency of every tone from its sign changes. The disk driver plays in real time, so this
// takes as long as the music (some nine seconds).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace zarpo {
namespace {

constexpr double kSampleRate = 44100;
constexpr double kSamplesPerMs = kSampleRate / 1000;
constexpr double kMarginMs = 2;  // kept clear of a tone's edges when its frequency is measured

struct Expected {
  unsigned Hertz;  // 0: silence
  double Ms;
};

struct SoundRun {
  bool Tone;
  size_t Start;
  size_t Length;
};

const std::vector<std::string> kTexts = {
    "C", "MLC", "P8", "MSC", "MNC8", "C", "C.", "T60C", "T120CP4C", "CN0C", "O5O7C",
    "MF1000;2;1;0;0;1;0", "P8", "MF400;1;10;0;50;1;0",
};

// What the texts above must sound like, from the first tone on.
const std::vector<Expected> kExpected = {
    {1048, 437}, {0, 62},                           // C
    {1048, 500}, {0, 250},                          // MLC, then P8
    {1048, 375}, {0, 125},                          // MSC
    {1048, 218}, {0, 31},                           // MNC8
    {1048, 437}, {0, 62},                           // C: the default length is still 1/4
    {1048, 655}, {0, 62},                           // C.
    {1048, 875}, {0, 125},                          // T60C
    {1048, 437}, {0, 62 + 500}, {1048, 437}, {0, 62},  // T120CP4C
    {1048, 437}, {0, 62 + 437}, {1048, 437}, {0, 62},  // CN0C
    {1048, 437}, {0, 62},                           // O5O7C: the C of octave 4
    {1000, 108}, {0, 250},                          // one effect cycle, then P8
    {400, 54}, {450, 54}, {500, 54}, {550, 54}, {600, 54},  // the sweep, one run
    {650, 54}, {700, 54}, {750, 54}, {800, 54}, {850, 54},
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::vector<int16_t> ReadSamples(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<int16_t> samples;
  unsigned char pair[2];
  while (file.read(reinterpret_cast<char*>(pair), 2)) {
    samples.push_back(static_cast<int16_t>(pair[0] | (pair[1] << 8)));  // S16 little-endian
  }
  return samples;
}

// Maximal runs of sounding (non-zero) and silent samples.
std::vector<SoundRun> SplitIntoRuns(const std::vector<int16_t>& samples) {
  std::vector<SoundRun> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    const bool tone = samples[i] != 0;
    if (runs.empty() || runs.back().Tone != tone) runs.push_back({tone, i, 0});
    ++runs.back().Length;
  }
  return runs;
}

// The frequency of a square wave over [begin, end): half periods between the first and the last
// sign change.
double MeasureHertz(const std::vector<int16_t>& samples, size_t begin, size_t end) {
  size_t first = 0, last = 0, changes = 0;
  for (size_t i = begin + 1; i < end && i < samples.size(); ++i) {
    if ((samples[i] > 0) == (samples[i - 1] > 0)) continue;
    if (changes++ == 0) first = i;
    last = i;
  }
  if (changes < 3) return 0;
  return static_cast<double>(changes - 1) / 2.0 * kSampleRate / static_cast<double>(last - first);
}

class SoundRender : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = std::filesystem::temp_directory_path() /
              ("zarpo_sound_" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(output_);
  }
  void TearDown() override { std::filesystem::remove(output_); }

  int RunDriver(const std::vector<std::string>& texts) const {
    std::string command =
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quoted(output_.string()) + " " + ZARPO_TONE_DRIVER;
    for (const auto& text : texts) command += " " + Quoted(text);
    return std::system(command.c_str());
  }

  bool DriverWroteSound() const {
    return std::filesystem::exists(output_) && std::filesystem::file_size(output_) > 0;
  }

  // The written sound holds, after the latency's silence, exactly the expected segments and then
  // silence.
  void ExpectSound(const std::vector<Expected>& expected) const;

  std::filesystem::path output_;
};

void SoundRender::ExpectSound(const std::vector<Expected>& expected) const {
  const std::vector<int16_t> samples = ReadSamples(output_);
  const std::vector<SoundRun> runs = SplitIntoRuns(samples);
  ASSERT_GE(runs.size(), 2u);
  ASSERT_FALSE(runs.front().Tone) << "the latency comes first, in silence";

  double worst_length_samples = 0;
  double worst_frequency_share = 0;
  size_t next_run = 1;
  for (size_t first = 0; first < expected.size();) {
    // The expected segments that make up one run: a silence, or tones without a gap.
    const bool tone = expected[first].Hertz != 0;
    size_t end = first;
    double run_ms = 0;
    while (end < expected.size() && (expected[end].Hertz != 0) == tone) run_ms += expected[end++].Ms;
    ASSERT_LT(next_run, runs.size()) << "sound ends before expected segment " << first;
    const SoundRun& run = runs[next_run++];
    ASSERT_EQ(run.Tone, tone) << "expected segment " << first;
    EXPECT_NEAR(static_cast<double>(run.Length) / kSamplesPerMs, run_ms, 1.0)
        << "expected segment " << first;
    worst_length_samples =
        std::max(worst_length_samples, std::fabs(static_cast<double>(run.Length) - run_ms * kSamplesPerMs));
    double offset = static_cast<double>(run.Start);
    for (size_t k = first; tone && k < end; ++k) {
      const auto begin = static_cast<size_t>(offset + kMarginMs * kSamplesPerMs);
      const auto stop = static_cast<size_t>(offset + (expected[k].Ms - kMarginMs) * kSamplesPerMs);
      const double hertz = MeasureHertz(samples, begin, stop);
      EXPECT_NEAR(hertz, expected[k].Hertz, expected[k].Hertz * 0.01) << "expected segment " << k;
      worst_frequency_share =
          std::max(worst_frequency_share, std::fabs(hertz - expected[k].Hertz) / expected[k].Hertz);
      offset += expected[k].Ms * kSamplesPerMs;
    }
    first = end;
  }
  ASSERT_LT(next_run, runs.size());
  EXPECT_FALSE(runs[next_run].Tone) << "the speaker is off at the end";
  std::cout << "worst length error " << worst_length_samples << " samples, worst frequency error "
            << worst_frequency_share * 100 << " %\n";
}

TEST_F(SoundRender, LengthsToTheMillisecondAndFrequenciesToOnePercent) {
  const int status = RunDriver(kTexts);
  if (!DriverWroteSound()) GTEST_SKIP() << "SDL's disk audio driver could not open";
  ASSERT_EQ(status, 0);
  ExpectSound(kExpected);
}

// After a second without a tone the device is closed, and the next tone opens it again: that tone
// still sounds whole, after the latency and no later. The disk driver starts its file afresh when
// the device opens again, so the file holds what came after the two-second rest.
TEST_F(SoundRender, ToneAfterALongRestSoundsWholeAtTheLatency) {
  const int status = RunDriver({"MLC", "P1", "MNC"});
  if (!DriverWroteSound()) GTEST_SKIP() << "SDL's disk audio driver could not open";
  ASSERT_EQ(status, 0);
  ExpectSound({{1048, 437}});
  const double leading_ms = static_cast<double>(SplitIntoRuns(ReadSamples(output_)).front().Length) / kSamplesPerMs;
  EXPECT_GT(leading_ms, 50);  // the latency, less the time the device took to open
  EXPECT_LE(leading_ms, 151);
}

}  // namespace
}  // namespace zarpo
