/*
 * Runs input on a virtual clock that moves only when a program sleeps or waits. Scripted keys sit
 * in scheduled_ in time order, and next_key_ parts the delivered ones from those to come.
 * PollInput jumps the clock to the next key or the deadline.
 */
#include "platform/headless/headless.h"

#include <algorithm>

namespace zarpo {

void HeadlessBackend::ScheduleKey(int64_t at_ms, uint16_t code) {
  const ScriptedKey key{at_ms * 1000, code};
  // upper_bound puts a key after those of equal time, so TypeKeys keeps its characters in order;
  // starting at next_key_ keeps a late key out of the delivered part.
  const auto place = std::upper_bound(
      scheduled_.begin() + static_cast<std::ptrdiff_t>(next_key_), scheduled_.end(), key,
      [](const ScriptedKey& a, const ScriptedKey& b) { return a.TimeUs < b.TimeUs; });
  scheduled_.insert(place, key);
}

void HeadlessBackend::TypeKeys(int64_t at_ms, std::string_view characters) {
  for (const char character : characters) ScheduleKey(at_ms, static_cast<uint8_t>(character));
}

void HeadlessBackend::SleepUntilUs(int64_t deadline_us) { now_us_ = std::max(now_us_, deadline_us); }

void HeadlessBackend::DeliverDueKeys(KeyQueue& keys) {
  while (next_key_ < scheduled_.size() && scheduled_[next_key_].TimeUs <= now_us_) {
    keys.push_back(scheduled_[next_key_++].Code);
  }
}

void HeadlessBackend::PollInput(KeyQueue& keys, bool wait, int64_t wait_until_us) {
  DeliverDueKeys(keys);
  if (!wait || !keys.empty()) return;
  // A negative wait_until_us means no deadline. With the clock at 0, a key at 5000 and a deadline
  // of 3000, the clock stops at 3000 and no key comes.
  if (next_key_ < scheduled_.size() &&
      (wait_until_us < 0 || scheduled_[next_key_].TimeUs <= wait_until_us)) {
    now_us_ = std::max(now_us_, scheduled_[next_key_].TimeUs);
    DeliverDueKeys(keys);
  } else if (wait_until_us >= 0) {
    now_us_ = std::max(now_us_, wait_until_us);
  } else {
    ++idle_reads_;
    keys.push_back(idle_key_);
  }
}

void HeadlessBackend::ToneOn(int64_t stamp_us, unsigned hertz) {
  if (log_tones_) tones_.push_back({stamp_us, hertz});
}

void HeadlessBackend::ToneOff(int64_t stamp_us) {
  if (log_tones_) tones_.push_back({stamp_us, 0});
}

}  // namespace zarpo
