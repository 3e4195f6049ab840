#pragma once
// The end-to-end tests' references run the programs on the headless back end and keep the emulated
// screen as it is during the first wait for a key (for a single picture, the final "Press any key!"),
// with the look it is drawn in then.

#include <optional>

#include "platform/headless/headless.h"

class FirstWaitBackend : public zarpo::HeadlessBackend {
 public:
  void Present(const zarpo::ScreenView& view) override {
    HeadlessBackend::Present(view);
    view.CopyInto(shown_);
  }
  void PollInput(zarpo::KeyQueue& keys, bool wait, int64_t wait_until_us) override {
    if (wait && wait_until_us < 0 && !at_first_wait_) {
      at_first_wait_ = shown_;
      look_at_first_wait_ = Look();
    }
    HeadlessBackend::PollInput(keys, wait, wait_until_us);
  }
  const std::optional<zarpo::ScreenBuffer>& AtFirstWait() const { return at_first_wait_; }
  const zarpo::FileLook& LookAtFirstWait() const { return look_at_first_wait_; }

 private:
  zarpo::ScreenBuffer shown_;
  std::optional<zarpo::ScreenBuffer> at_first_wait_;
  zarpo::FileLook look_at_first_wait_;
};
