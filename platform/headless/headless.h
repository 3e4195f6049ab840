#pragma once
// The headless back end: the same screen with a virtual clock (every wait advances it at once), keys
// scripted at virtual times, and logs of tones, bells and presented frames. Tests and benchmarks run
// every program through it.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace zarpo {

class HeadlessBackend : public Backend, public Speaker {
 public:
  struct ToneEvent {
    int64_t TimeUs;
    unsigned Hertz;  // 0: the tone stopped
    bool operator==(const ToneEvent&) const = default;
  };

  // Input: each key becomes available when the virtual clock reaches its time.
  void ScheduleKey(int64_t at_ms, uint16_t code);
  void TypeKeys(int64_t at_ms, std::string_view characters);  // one key per character, same time
  // The key that a blocking read gets when the script has run out (Escape unless changed), so that
  // no scripted run can wait without end.
  void SetKeyWhenIdle(uint16_t code) { idle_key_ = code; }
  int IdleReads() const { return idle_reads_; }
  size_t PendingKeys() const { return scheduled_.size() - next_key_; }

  void SetMaxRows(int rows) { max_rows_ = rows; }
  void SetColour(bool colour) { colour_ = colour; }

  const std::vector<ToneEvent>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  const std::vector<int64_t>& BellTimesUs() const { return bells_us_; }
  int Frames() const { return frames_; }
  bool IceColours() const { return look_.Ice; }  // as last set
  const FileLook& Look() const { return look_; }  // as last set
  void SetLogTones(bool log) { log_tones_ = log; }

  // Backend
  int64_t NowUs() override { return now_us_; }
  void SleepUntilUs(int64_t deadline_us) override;
  void PollInput(KeyQueue& keys, bool wait, int64_t wait_until_us) override;
  void Present(const ScreenView& view) override {
    ++frames_;
    if (OnPresent) OnPresent(view.Copy());
  }
  // Sees every presented frame (a test looks at a screen while the program waits).
  std::function<void(const ScreenBuffer&)> OnPresent;
  void Bell() override { bells_us_.push_back(now_us_); }
  int MaxRows() override { return max_rows_; }
  bool HasColour() override { return colour_; }
  void SetFileLook(const FileLook& look) override { look_ = look; }

  // Speaker
  void ToneOn(int64_t stamp_us, unsigned hertz) override;
  void ToneOff(int64_t stamp_us) override;

 private:
  struct ScriptedKey {
    int64_t TimeUs;
    uint16_t Code;
  };
  void DeliverDueKeys(KeyQueue& keys);

  int64_t now_us_ = 0;
  std::vector<ScriptedKey> scheduled_;  // kept in time order
  size_t next_key_ = 0;
  uint16_t idle_key_ = 27;
  int idle_reads_ = 0;
  int max_rows_ = 50;
  bool colour_ = true;
  bool log_tones_ = true;
  std::vector<ToneEvent> tones_;
  std::vector<int64_t> bells_us_;
  int frames_ = 0;
  FileLook look_;
};

}  // namespace zarpo
