#pragma once
// The emulated PC speaker on the sound card: a square wave of the current frequency through SDL2's
// audio subsystem (no video), mono, signed 16-bit, 44100 Hz. Every tone change is rendered at a fixed
// latency after the time stamped on it, at the sample that time maps to, so that tone and silence
// lengths are exact to the sample whatever the scheduling jitter.
//
// The sound card is the speaker's own business: it is opened in the background when the first tone
// starts, so that a run without music never waits for the audio system, and closed again after a
// second in which nothing sounded, so that a program waiting for a key is not woken by the audio
// thread. A tone after that opens it again at the same latency.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/backend.h"

namespace zarpo {

// clock_us is the program's monotonic clock in microseconds, the one the tone changes are stamped
// with; it is read once, here, on the calling thread (the speaker's threads follow it on the steady
// clock). Creating the speaker touches no audio system and never fails: without a usable audio device
// the tones are silent. Destroying it lets the last change be heard when a tune has just ended
// (waiting at most two seconds), cuts a tone that still sounds, and closes the device at once when
// nothing is left to hear; it is safe after SDL_Quit.
std::unique_ptr<Speaker> OpenSpeaker(std::function<int64_t()> clock_us);

}  // namespace zarpo
