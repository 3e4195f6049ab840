#pragma once
// What each fuzz target does with one input. The libFuzzer targets and the regression test of the
// inputs that once went wrong run the very same functions, so that a kept input replays exactly.
//
// A failed check of an invariant aborts, which the fuzzer reports like any other crash.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zarpo::fuzz {

// The viewer on a whole file, on the headless back end. The input starts with a header that chooses
// the options and the keys; the rest is the file, written to <directory>/art.ans:
//   byte 0: bit 0 /B (no blanking), bit 1 /M (no music), bit 2 nonstop, bit 3 the post-view menu,
//           bit 4 condensed rows, bit 5 monochrome, bits 6-7 the display's rows (25, 43, 50, 60)
//   byte 1: bits 0-2 the line speed (none, 19200, 9600, 2400, 1200, 300, none, none),
//           bits 3-7 how many scripted keys follow
//   byte 2: the nonstop delay in seconds
//   byte 3: the translate byte (/T)
//   then two bytes per key: the gap after the previous key in 20 ms units, and the key (240-255:
//   an extended key or a mouse button from a table, else that character)
// Blocking reads past the script get Escape, so that no input can wait for ever.
inline constexpr size_t kViewHeaderBytes = 4;
void RunViewInput(const std::string& directory, const uint8_t* data, size_t size);

// The music player on texts: byte 0 > 0 schedules a key at (byte 0 - 1) x 37 ms; the rest is split at
// byte 14 into music texts of at most 255 characters, played one after the other by one player.
void RunMusicInput(const uint8_t* data, size_t size);

// The switch parser of all three programs on arguments: the input split at byte 0 into arguments,
// each program parsing them in order on a fresh platform.
void RunSwitchInput(const uint8_t* data, size_t size);

// The slide show's script line splitter on one line.
void RunScriptLineInput(const uint8_t* data, size_t size);

// Aborts with a message naming the broken invariant.
[[noreturn]] void FailCheck(const char* what);

}  // namespace zarpo::fuzz
