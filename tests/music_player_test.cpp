// The music player on the headless back end: a text in, the tone log out as runs of one frequency
// (0: silence) with their lengths in virtual milliseconds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/music_player.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace zarpo {

// A stretch of the tone log at one frequency. The defaulted comparison lets EXPECT_EQ compare
// whole vectors of segments, so both the frequency and the length must match exactly.
struct Segment {
  unsigned Hertz;  // 0: silence
  int64_t Ms;
  bool operator==(const Segment&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as {1048, 437}
// instead of as raw bytes, so it has to stay in the namespace of Segment.
void PrintTo(const Segment& segment, std::ostream* out) {
  *out << "{" << segment.Hertz << ", " << segment.Ms << "}";
}

namespace {

// The log as runs from start_us to end_us: what sounded, for how long. Runs of the same frequency
// join; an instant between two changes at one time leaves no run.
std::vector<Segment> Segments(const std::vector<HeadlessBackend::ToneEvent>& tones, int64_t start_us,
                              int64_t end_us) {
  std::vector<Segment> segments;
  unsigned hertz = 0;
  int64_t since_us = start_us;
  // Ends the run that began at since_us with the frequency still held in hertz. The start moves on
  // even when the run is dropped for having no length, so the next run begins at the right time.
  const auto close_run = [&](int64_t until_us) {
    const int64_t length_us = until_us - since_us;
    since_us = until_us;
    if (length_us <= 0) return;
    if (!segments.empty() && segments.back().Hertz == hertz) {
      // Each part is cut to whole milliseconds before it is added, not after. A silent note of
      // 437.5 ms followed by its 62.5 ms gap therefore gives 437 + 62 = 499, the value expected
      // for "O0C-", and not 500.
      segments.back().Ms += length_us / 1000;
    } else {
      segments.push_back({hertz, length_us / 1000});
    }
  };
  for (const auto& tone : tones) {
    // The run is closed before the new frequency is taken: the time up to this event belongs to
    // the tone that sounded before it.
    close_run(tone.TimeUs);
    hertz = tone.Hertz;
  }
  // The last event has no successor, so the end time closes its run. Without this the gap after
  // the last note would be missing from every expectation.
  close_run(end_us);
  return segments;
}

// The members are built in the order of their declaration: the back end first, then the platform
// that refers to it, then the player that refers to the platform. GoogleTest makes a new fixture
// for each test, so the clock and the music state start afresh.
class MusicPlayerTest : public ::testing::Test {
 protected:
  // Plays the texts one after another and returns everything they sounded.
  std::vector<Segment> Play(const std::vector<std::string>& texts) {
    // The clock runs on from one call to the next and only the tone log is cleared, so a second
    // call in the same test has to measure from its own start.
    const int64_t start_us = backend_.NowUs();
    backend_.ClearTones();
    for (const auto& text : texts) player_.PlayAnsiMusic(text);
    return Segments(backend_.Tones(), start_us, backend_.NowUs());
  }
  std::vector<Segment> Play(const std::string& text) { return Play(std::vector{text}); }

  // An empty log counts as off, since a text that plays nothing never switches the speaker on.
  bool SpeakerOff() const { return backend_.Tones().empty() || backend_.Tones().back().Hertz == 0; }

  HeadlessBackend backend_;
  Platform platform_{backend_, backend_};
  MusicPlayer player_{platform_};
};

// One text and the exact segments it must give, starting from the player's default state.
struct MusicCase {
  const char* Text;
  std::vector<Segment> Sound;
};

void PrintTo(const MusicCase& c, std::ostream* out) { *out << '"' << c.Text << '"'; }

// Joins the fixture that has the player with GoogleTest's parameter interface. Each case gets its
// own player, so a tempo or an octave set by one text cannot reach the next.
class MusicTextTest : public MusicPlayerTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicTextTest, SoundsAsTheNotationSays) {
  EXPECT_EQ(Play(GetParam().Text), GetParam().Sound);
  EXPECT_TRUE(SpeakerOff());
}

// With the defaults: octave 4, length 1/4, 500 ms a quarter, articulation 7/8.
INSTANTIATE_TEST_SUITE_P(Notes, MusicTextTest, ::testing::Values(
    MusicCase{"C", {{1048, 437}, {0, 62}}},
    MusicCase{"A", {{1760, 437}, {0, 62}}},
    MusicCase{"c#", {{1112, 437}, {0, 62}}},
    MusicCase{"C+", {{1112, 437}, {0, 62}}},
    MusicCase{"D-", {{1112, 437}, {0, 62}}},
    MusicCase{"MLC", {{1048, 500}}},
    MusicCase{"MSC", {{1048, 375}, {0, 125}}},
    MusicCase{"MSMNC", {{1048, 437}, {0, 62}}},
    MusicCase{"C8", {{1048, 218}, {0, 31}}},
    MusicCase{"L8C", {{1048, 218}, {0, 31}}},
    MusicCase{"C8C", {{1048, 218}, {0, 31}, {1048, 437}, {0, 62}}},  // the default stays 1/4
    MusicCase{"C0", {{1048, 437}, {0, 62}}},                          // a length starts with 1-9
    MusicCase{"C.", {{1048, 655}, {0, 62}}},
    MusicCase{"C..", {{1048, 983}, {0, 62}}},
    MusicCase{"C#8.", {{1112, 327}, {0, 31}}},
    MusicCase{"T60C", {{1048, 875}, {0, 125}}},
    MusicCase{"P4", {{0, 500}}},
    MusicCase{"P", {{0, 2000}}},
    MusicCase{"P0", {{0, 2000}}},
    MusicCase{"P100", {{0, 31}}},
    MusicCase{"N0", {{0, 437}}},
    MusicCase{"N", {{0, 437}}},
    MusicCase{"N49", {{1048, 437}, {0, 62}}},
    MusicCase{"N49.", {{1048, 437}, {0, 62}}},  // N takes no suffixes: the dot is ignored
    MusicCase{"O7C", {{1048, 437}, {0, 62}}},
    MusicCase{"O5C", {{2096, 437}, {0, 62}}},
    MusicCase{"OCD", {{1176, 437}, {0, 62}}},   // O takes the next character, whatever it is
    MusicCase{"O6>C", {{4192, 437}, {0, 62}}},
    MusicCase{"O0<C", {{65, 437}, {0, 62}}},
    MusicCase{"O6B", {{7904, 437}, {0, 62}}},
    MusicCase{"O0C-", {{0, 499}}},
    MusicCase{"O6B+", {{0, 499}}},
    MusicCase{"mfc", {{1048, 437}, {0, 62}}},
    MusicCase{"MT120CDE", {{1048, 437}, {0, 62}, {1176, 437}, {0, 62}, {1320, 437}, {0, 62}}},
    MusicCase{" x#9C", {{1048, 437}, {0, 62}}}));

// The fields after MF are start frequency, tone time, cycle count, cycle pause, frequency step,
// repetition count and repetition pause. A tone time of 1 is 54 ms and the pauses count quarters
// of a millisecond. "MF500;0.5;3;8;100;1;0" thus gives three tones of 27 ms at 500, 600 and 700
// Hz, each followed by 8 / 4 = 2 ms of silence.
INSTANTIATE_TEST_SUITE_P(SoundEffects, MusicTextTest, ::testing::Values(
    MusicCase{"MF1000;2;1;0;0;1;0", {{1000, 108}}},
    MusicCase{"MF400;1;10;0;50;1;0",
              {{400, 54}, {450, 54}, {500, 54}, {550, 54}, {600, 54},
               {650, 54}, {700, 54}, {750, 54}, {800, 54}, {850, 54}}},
    MusicCase{"MFC;D", {{1048, 437}, {0, 62}}},
    MusicCase{"MF 1000 ; 2 ; 1", {{1000, 108}}},
    MusicCase{"MF500;0.5;3;8;100;1;0", {{500, 27}, {0, 2}, {600, 27}, {0, 2}, {700, 27}, {0, 2}}},
    MusicCase{"MF500;1;2;8;100;1;0", {{500, 56}, {600, 56}}},  // a long tone sounds on through the pause
    MusicCase{"MF500;1;2;0;100;2;8", {{500, 54}, {600, 54}, {0, 2}, {500, 54}, {600, 54}, {0, 2}}},
    MusicCase{"MF100;1;4;0;-40;1;0", {{100, 54}, {60, 54}, {20, 54}, {60, 54}}},  // turns upward
    MusicCase{"MF100;1;3;0;-45;1;0", {{100, 54}, {55, 108}}},  // 10 Hz leaves the tone as it was
    MusicCase{"MF440.5;0.01", {{441, 1}}},
    MusicCase{"MF500;1;1;0;0;1;0;8;4", {{500, 54}, {0, 1}}},  // later fields go to the last one
    MusicCase{"MF1000;2e0;+1", {{1000, 108}}},
    MusicCase{"MF1000;x;1", {}},
    MusicCase{"MF1000;2x", {}},
    MusicCase{"MF+-1000;2", {{0, 108}}},
    MusicCase{"MFinf;2", {{0, 108}}},
    MusicCase{"MF1000;2;1;0;0;1;8;nan", {{1000, 108}, {0, 2}}},  // skipped: the 8 stands
    MusicCase{"MF1000;2;1;0;0;1;8;-inf", {{1000, 108}, {0, 2}}},
    MusicCase{"MF1e999;2", {{0, 108}}},
    MusicCase{"MF-500;2", {{0, 108}}},
    MusicCase{"MF1e300;2", {{65535, 108}}}));

// Values no well-formed file has: the player clamps them and always comes to an end.
INSTANTIATE_TEST_SUITE_P(HostileValues, MusicTextTest, ::testing::Values(
    MusicCase{"T0C", {{1048, 437}, {0, 62}}},
    MusicCase{"TC", {{1048, 437}, {0, 62}}},
    MusicCase{"T1L1C", {{1048, 65535}, {0, 30000}}},
    MusicCase{"C..............................................", {{1048, 65535}, {0, 62}}},
    MusicCase{"L99999999999999999999999999999999999999C", {}},
    MusicCase{"T99999999999999999999999999999999999999C", {}},
    MusicCase{"C99999999999999999999999999999999999999", {}},
    MusicCase{"N85", {{0, 437}}},
    MusicCase{"N99999999999999999999999999999999999999", {{0, 437}}},
    MusicCase{"P99999999999999999999999999999999999999", {{0, 31}}},
    MusicCase{"MF1000;1213;65535;262140;0;65535;262140", {{1000, 60000}}},
    MusicCase{"MF1000;1;1e30;0;0;-5;0", {{1000, 60000}}}));

TEST_F(MusicPlayerTest, EffectWithoutLengthEndsAfterItsCycleCap) {
  // 65535 x 65535 cycles of no time each: cut after 65535 cycles, taking no time at all.
  Play("MF1000;0;65535;0;0;65535;0");
  EXPECT_EQ(backend_.NowUs(), 0);
  // Two log entries a cycle and one last entry are the most that the cap allows, 131071 in all. As
  // the clock does not move here, the size of the log is what shows that the cap works.
  EXPECT_LE(backend_.Tones().size(), 2u * 65535u + 1u);
  EXPECT_TRUE(SpeakerOff());
}

// 65535 x 65535 cycles of even one millisecond would last about 50 days. Here the steps do take
// time, so the limit of one minute on the virtual clock ends the effect, not the cap on cycles.
TEST_F(MusicPlayerTest, EffectOfShortStepsEndsAfterAMinute) {
  Play("MF1000;0.01;65535;4;0;65535;4");
  EXPECT_EQ(backend_.NowUs(), 60'000'000);
  EXPECT_TRUE(SpeakerOff());
}

TEST(SoundEffectFields, RoundHalvesAwayFromZeroAndClampCounts) {
  const SoundEffectParams effect = ReadSoundEffect("MF-3.5;0.5;2.5;10;-7.25;0.5;2");
  EXPECT_EQ(effect.StartFrequency, -3.5);
  EXPECT_EQ(effect.ToneTime, 27.0);
  EXPECT_EQ(effect.CycleCount, 3);
  EXPECT_EQ(effect.CyclePause, 3u);
  EXPECT_EQ(effect.FrequencyStep, -7.25);
  EXPECT_EQ(effect.RepetitionCount, 1);
  EXPECT_EQ(effect.RepetitionPause, 1u);

  // Counts and pauses are held between 0 and 65535: the negative ones end at 0, the huge ones at
  // 65535.
  const SoundEffectParams wide = ReadSoundEffect("MF0;0;99999999;-4;0;-2.5;1e12");
  EXPECT_EQ(wide.CycleCount, 65535);
  EXPECT_EQ(wide.CyclePause, 0u);
  EXPECT_EQ(wide.RepetitionCount, 0);
  EXPECT_EQ(wide.RepetitionPause, 65535u);
}

TEST_F(MusicPlayerTest, StateCarriesFromTextToTextUntilReset) {
  // T60 makes a quarter 1000 ms and L8 halves that to 500 ms. MS sounds three quarters of it, 375
  // ms, and leaves 125 ms silent; O5 doubles the 1048 Hz of C to 2096.
  EXPECT_EQ(Play(std::vector<std::string>{"MST60O5L8", "C"}),
            (std::vector<Segment>{{2096, 375}, {0, 125}}));
  EXPECT_EQ(player_.State().Octave, 5);
  player_.ResetMusicState();
  // The tempo is held as milliseconds per quarter note, not as beats per minute.
  EXPECT_EQ(player_.State().Tempo, 500.0);
  EXPECT_EQ(player_.State().Length, 0.25);
  EXPECT_EQ(player_.State().Articulation, 0.875);
  // The pitch of 1048 Hz shows that the octave went back to 4 as well.
  EXPECT_EQ(Play("C"), (std::vector<Segment>{{1048, 437}, {0, 62}}));
}

TEST_F(MusicPlayerTest, KeyStopsTheTextBeforeItsNextCommandAndStaysWaiting) {
  backend_.ScheduleKey(600, 'x');  // during D: D ends, E never starts
  EXPECT_EQ(Play("CDE"), (std::vector<Segment>{{1048, 437}, {0, 62}, {1176, 437}, {0, 62}}));
  EXPECT_TRUE(SpeakerOff());
  ASSERT_TRUE(platform_.KeyWaiting());
  // Reading the key afterwards proves that the player only looked at it, so whoever called the
  // player can still act on it.
  EXPECT_EQ(platform_.ReadKeyChar(), 'x');
}

TEST_F(MusicPlayerTest, KeyWaitingBeforeTheTextPlaysNothing) {
  // Due at time 0, the key is already waiting when the player looks before its first command.
  backend_.ScheduleKey(0, 'x');
  EXPECT_EQ(Play("CDE"), std::vector<Segment>{});
  EXPECT_TRUE(platform_.KeyWaiting());
}

TEST_F(MusicPlayerTest, KeyEndsASoundEffectAfterItsCycleAndStaysWaiting) {
  // The first cycle ends at about 54 ms and the second at about 108 ms. The key at 100 ms falls
  // inside the second one, which still sounds in full before the effect stops.
  backend_.ScheduleKey(100, 'k');
  EXPECT_EQ(Play("MF500;1;10;0;10;1;0"), (std::vector<Segment>{{500, 54}, {510, 54}}));
  EXPECT_TRUE(SpeakerOff());
  ASSERT_TRUE(platform_.KeyWaiting());
  EXPECT_EQ(platform_.ReadKeyChar(), 'k');
}

TEST_F(MusicPlayerTest, KeyEndsASoundEffectPauseWithinAMillisecond) {
  backend_.ScheduleKey(50, 'k');
  // The tone takes 27 ms and the pause would take 400 / 4 = 100 ms more. The key at 50 ms cuts the
  // pause after 50 - 27 = 23 ms.
  EXPECT_EQ(Play("MF500;0.5;1;400;0;1;0"), (std::vector<Segment>{{500, 27}, {0, 23}}));
  EXPECT_EQ(backend_.NowUs(), 50'000);
  EXPECT_TRUE(platform_.KeyWaiting());
}

}  // namespace
}  // namespace zarpo
