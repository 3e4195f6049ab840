// Collecting music texts from the file: pieces of at most 255 characters that never split a command,
// texts across blocks, and silence with music off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace zarpo {
namespace {

// The lengths in milliseconds of the tones that sounded, in order.
std::vector<int64_t> ToneLengthsMs(const HeadlessBackend& backend) {
  std::vector<int64_t> lengths;
  const auto& tones = backend.Tones();
  for (size_t i = 0; i + 1 < tones.size(); ++i) {
    if (tones[i].Hertz != 0) lengths.push_back((tones[i + 1].TimeUs - tones[i].TimeUs) / 1000);
  }
  return lengths;
}

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(MusicCollection, LongTextIsCutWithoutSplittingACommand) {
  // The 255th character falls inside "C16" in each case: on its letter, or on its digits.
  for (const std::string& lead : {std::string("MN"), std::string("MN  "), std::string("MN ")}) {
    EngineRig rig;
    rig.Interpret("\x1b[" + lead + Repeat("C16", 100) + "\x0e" + "after");
    const std::vector<int64_t> lengths = ToneLengthsMs(rig.backend);
    ASSERT_EQ(lengths.size(), 100u) << "lead '" << lead << "'";
    for (const int64_t length : lengths) EXPECT_EQ(length, 109) << "lead '" << lead << "'";
    EXPECT_EQ(rig.Row(1), "after");
  }
}

TEST(MusicCollection, TextRunsOnAcrossBlocksUnchanged) {
  EngineRig rig;
  rig.Interpret(std::string(250, '.') + "\x1b[MNC8D8E8\x0e" + "X");
  EXPECT_EQ(ToneLengthsMs(rig.backend), (std::vector<int64_t>{218, 218, 218}));
  EXPECT_EQ(rig.At(11, 4).Character, 'X');
}

TEST(MusicCollection, LineEndsInsideMusicAreSkipped) {
  EngineRig rig;
  rig.Interpret("\x1b[MNC\r\n8\x0e");
  EXPECT_EQ(ToneLengthsMs(rig.backend), (std::vector<int64_t>{218}));
}

TEST(MusicCollection, MusicOffIsNeitherHeardNorShown) {
  EngineRig rig;
  ViewOptions options;
  options.PlayMusic = false;
  rig.Interpret("\x1b[MFT120L8CDE\x0e" "A", options);
  EXPECT_TRUE(ToneLengthsMs(rig.backend).empty());
  EXPECT_EQ(rig.Row(1), "A");
  EXPECT_EQ(rig.backend.NowUs(), 0);
}

TEST(MusicCollection, UnfinishedMusicAtTheEndIsPlayedAsCollected) {
  EngineRig rig;
  rig.Interpret("\x1b[MNC8");
  EXPECT_EQ(ToneLengthsMs(rig.backend), (std::vector<int64_t>{218}));
}

TEST(MusicCollection, AllDigitTextStillMovesOn) {
  EngineRig rig;
  rig.Interpret("\x1b[M" + std::string(600, '7') + "\x0e" "end");
  EXPECT_EQ(rig.Row(1), "end");
}

TEST(MusicCollection, StateCarriesFromTextToTextAndIsResetPerFile) {
  EngineRig rig;
  rig.Interpret("\x1b[MNT60\x0e\x1b[MNC\x0e");
  EXPECT_EQ(ToneLengthsMs(rig.backend), (std::vector<int64_t>{875}));
  rig.backend.ClearTones();
  rig.Interpret("\x1b[MNC\x0e");
  EXPECT_EQ(ToneLengthsMs(rig.backend), (std::vector<int64_t>{437}));
}

}  // namespace
}  // namespace zarpo
