#pragma once
// SAUCE records: the 128-byte description that many art files carry at their end ("SAUCE00", usually
// after Ctrl-Z and a block of comment lines). Nothing in a record is trusted: a file without one, a
// truncated or foreign record, or one full of odd bytes reads as no record or as plain bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarpo {

class BlockFile;

inline constexpr size_t kSauceRecordBytes = 128;
inline constexpr size_t kSauceCommentBytes = 64;  // one comment line

struct SauceRecord {
  // The texts as the record stores them (code page 437 bytes), without their trailing blanks and NULs.
  std::string Title;
  std::string Author;
  std::string Group;
  std::string Date;  // CCYYMMDD
  uint32_t FileSize = 0;
  uint8_t DataType = 0;
  uint8_t FileType = 0;
  uint16_t TypeInfo[4] = {0, 0, 0, 0};  // for character art: width, lines, -, -
  uint8_t Flags = 0;
  std::string FontName;
  std::vector<std::string> Comments;
  uint64_t Start = 0;  // where the record, with its comment block, begins in the file
};

// The record at the end of a file, from the file's last bytes (the record, and the comment block
// before it when there is one) and the file's size. No record when the file is shorter than a record or the last 128
// bytes do not begin with "SAUCE00". A comment block that is not where the record says is left out.
std::optional<SauceRecord> ParseSauce(std::string_view tail, uint64_t file_size);

// The record of an open file, which is left at its start; none when it cannot be read.
std::optional<SauceRecord> ReadSauce(BlockFile& file);
// The record of the file at path (resolved without regard to case).
std::optional<SauceRecord> ReadSauce(const std::string& path);

// Whether the record asks for the blink bit to be shown as a bright background: the non-blink flag of
// the character and binary text formats.
bool AsksForIceColours(const SauceRecord& record);

// How the blink bit of the shown files is drawn.
enum class BlinkChoice {
  AsFileAsks,  // iCE colours when the file's SAUCE record asks for non-blink mode, else blinking
  Ice,         // always iCE colours: the blink bit is a bright background
  Blink,       // always blinking
};

bool ShowsIceColours(BlinkChoice choice, const std::optional<SauceRecord>& record);

}  // namespace zarpo
