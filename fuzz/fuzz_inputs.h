#pragma once
// What each fuzz target does with one input. The libFuzzer targets and the regression test of the
// inputs that once went wrong run the very same functions, so that a kept input replays exactly.
//
// A failed check of an invariant aborts, which the fuzzer reports like any other crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/file_format.h"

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

// The SAUCE reader on a whole file (written to <directory>/art.ans): the record and comment block
// as parsed from the file's last bytes and as read from the file agree, and --info shows them
// without a control code.
void RunSauceInput(const std::string& directory, const uint8_t* data, size_t size);

// A cell picture's reader (BIN, XBin, ArtWorx, iCE Draw or TundraDraw) on a whole file, then the
// viewer showing it from <directory> (unpaced, nonstop).
void RunCellPictureInput(FileFormat format, const std::string& directory, const uint8_t* data, size_t size);

// The PSF font reader on a font file; the VGA faces built from <directory>/fonts/, where the input
// stands for one of the console fonts (chosen by the input's size) and the others are the system's.
void RunPsfInput(const std::string& directory, const uint8_t* data, size_t size);

// The directory browser over a made-up disk. The input:
//   byte 0: bit 0 the long listing first, bit 1 directories are picked, bit 2 no directory change,
//           bit 3 the browser's own box (else the list viewer's), bit 4 a real directory (below),
//           bits 5-7 the first sort key
//   byte 1: bit 0 50 rows (else 25), bit 1 descending, bits 2-4 the short listing's columns
//   byte 2: the memory budget in 2 KB steps (0: unlimited)
//   byte 3: how many key bytes follow the path spec (0-31: the table of list keys, 32-127 that
//           character, 128-255 pointer motion)
//   byte 4: the path spec's length (bits 0-4), then the spec ("*.ANS" when empty), then the keys
//   then listings, each read of the directory taking the next (round again after the last): a
//   count of entries, how many entries are made from them with a running number in their names
//   (0-239 that many, 240-255 65,536 and 1,024 more a step), and the entries (attributes, size form, time as two numbers, name length, name).
// With bit 4, the first listing's first names are made as files and directories in <directory>,
// and the browse reads the real disk there.
void RunListInput(const std::string& directory, const uint8_t* data, size_t size);

// The field editor: byte 0 its column, byte 1 its width (0-89), byte 2 its row, byte 3 the length of
// the initial text that follows; then one key a byte (0-15 a table of editing keys, else that code).
void RunFieldInput(const uint8_t* data, size_t size);

// A pack of any bytes (written to <directory>/NAME, byte 0 choosing NAME from kPackInputNames, and
// so the format; the rest is the pack) listed as a directory, with every directory and pack inside
// it, and every member read whole: names stay plain names, no member is held past the limit, and
// nothing inside the pack is deleted or renamed.
inline constexpr std::string_view kPackInputNames[] = {"p.zip", "p.lzh", "p.rar",    "p.7z",
                                                       "p.tar", "p.tgz", "p.tar.xz", "p.lha"};
void RunPackInput(const std::string& directory, const uint8_t* data, size_t size);
// The input that holds the pack of that file name (its format found by its extension).
std::string PackInputOf(std::string_view pack_name, std::string_view bytes);

// Aborts with a message naming the broken invariant.
[[noreturn]] void FailCheck(const char* what);

}  // namespace zarpo::fuzz
