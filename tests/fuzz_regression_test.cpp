// Inputs that the fuzz targets once failed on (a crash, a leak, or more than a second of work),
// replayed through the very code that the targets run, so that the fault stays mended.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "test_support.h"

namespace zarpo {
namespace {

using Replay = std::function<void(const std::string& bytes)>;

std::vector<std::filesystem::path> KeptInputs(const std::string& target) {
  const std::filesystem::path directory =
      std::filesystem::path(ZARPO_SOURCE_DIR) / "tests" / "fuzz_regressions" / target;
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

// Every kept input of every target, through the target's own code.
TEST(FuzzRegression, KeptInputsReplayCleanly) {
  TempDir dir;
  const std::vector<std::pair<std::string, Replay>> targets = {
      {"view",
       [&](const std::string& bytes) { fuzz::RunViewInput(dir.Path(), Data(bytes), bytes.size()); }},
      {"music", [](const std::string& bytes) { fuzz::RunMusicInput(Data(bytes), bytes.size()); }},
      {"switch", [](const std::string& bytes) { fuzz::RunSwitchInput(Data(bytes), bytes.size()); }},
      {"sauce",
       [&](const std::string& bytes) { fuzz::RunSauceInput(dir.Path(), Data(bytes), bytes.size()); }},
      {"field", [](const std::string& bytes) { fuzz::RunFieldInput(Data(bytes), bytes.size()); }},
      {"pack", [&](const std::string& bytes) { fuzz::RunPackInput(dir.Path(), Data(bytes), bytes.size()); }},
      {"bin", [&](const std::string& bytes) { fuzz::RunCellPictureInput(FileFormat::Bin, dir.Path(), Data(bytes), bytes.size()); }},
      {"xbin", [&](const std::string& bytes) { fuzz::RunCellPictureInput(FileFormat::XBin, dir.Path(), Data(bytes), bytes.size()); }},
      {"adf", [&](const std::string& bytes) { fuzz::RunCellPictureInput(FileFormat::Adf, dir.Path(), Data(bytes), bytes.size()); }},
      {"idf", [&](const std::string& bytes) { fuzz::RunCellPictureInput(FileFormat::Idf, dir.Path(), Data(bytes), bytes.size()); }},
      {"tnd", [&](const std::string& bytes) { fuzz::RunCellPictureInput(FileFormat::Tundra, dir.Path(), Data(bytes), bytes.size()); }},
#ifdef ZARPO_FUZZ_LIST
      {"list",
       [&](const std::string& bytes) { fuzz::RunListInput(dir.Path(), Data(bytes), bytes.size()); }},
#endif
#ifdef ZARPO_FUZZ_PSF
      {"psf", [&](const std::string& bytes) { fuzz::RunPsfInput(dir.Path(), Data(bytes), bytes.size()); }},
#endif
#ifdef ZARPO_FUZZ_SCRIPT_LINE
      {"script_line",
       [](const std::string& bytes) { fuzz::RunScriptLineInput(Data(bytes), bytes.size()); }},
#endif
  };
  size_t replayed = 0;
  for (const auto& [target, replay] : targets) {
    for (const auto& input : KeptInputs(target)) {
      SCOPED_TRACE(target + "/" + input.filename().string());
      replay(ReadBytes(input));
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u);
}

// The kept view input many-sound-effects held the viewer for seconds with its thousands of effects:
// the effects of one file share one limit of five minutes of waits, and the next file starts afresh.
TEST(FuzzRegression, SoundEffectsOfOneFileShareOneLimit) {
  std::string effects;
  for (int effect = 0; effect < 10; ++effect) effects += "\x1b[MF1000;1000;1;0;0;1;0\x0e";  // 54 s each
  EngineRig rig;
  rig.backend.SetKeyWhenIdle(' ');
  rig.View(effects);
  const int64_t first_file_us = rig.backend.NowUs();
  EXPECT_GE(first_file_us, 299'000'000);
  EXPECT_LE(first_file_us, 301'000'000);
  rig.View(effects);
  EXPECT_GE(rig.backend.NowUs() - first_file_us, 299'000'000);
}

}  // namespace
}  // namespace zarpo
