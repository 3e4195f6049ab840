#pragma once
// The emulated PC speaker on the sound card: a square wave of the current frequency through SDL2's
// audio subsystem (no video), mono, signed 16-bit, 44100 Hz. Every tone change is rendered at a fixed
// latency after the time stamped on it, at the sample that time maps to, so that tone and silence
// lengths are exact to the sample whatever the scheduling jitter.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/backend.h"

namespace zarpo {

// Opens the audio device once (only SDL's audio subsystem). clock_us is the program's monotonic clock
// in microseconds, the one the tone changes are stamped with; it is read once, here, on the calling
// thread (the audio thread follows it on the steady clock).
// Without a usable audio device the speaker returned is silent: opening never fails. Destroying the
// speaker lets the last queued change be heard (waiting at most two seconds), then closes the device;
// it is safe after SDL_Quit.
std::unique_ptr<Speaker> OpenSpeaker(std::function<int64_t()> clock_us);

}  // namespace zarpo
