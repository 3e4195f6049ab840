/*
 * Finds the SAUCE record at the end of a file, decodes it and decides from it how the blink bit is
 * shown. Reading by path opens the file and passes it to the open-file version, which gathers the
 * record and a possible comment block into one tail for the parser. The parser sees only those
 * bytes, so it needs the file's size to give a position in the file.
 */
#include "engine/sauce.h"

#include <array>

#include "platform/disk/block_file.h"

namespace zarpo {

namespace {

constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr uint8_t kCharacterData = 1;
constexpr uint8_t kBinaryTextData = 5;
constexpr uint8_t kNonBlinkFlag = 1;
// The character formats whose flags byte holds the non-blink flag: ASCII, ANSi, ANSiMation, PCBoard,
// Avatar and TundraDraw (RIP script, HTML and source have no such flags).
constexpr std::array<bool, 9> kCharacterTypeHasFlags = {true, true, true, false, true, true, false, false, true};

// The layout of the 128 bytes: offsets and lengths of the fields.
struct Field {
  size_t Offset;
  size_t Length;
};
// kTypeInfo is the first of four consecutive two-byte values; the parser steps through the rest.
constexpr Field kTitle{7, 35}, kAuthor{42, 20}, kGroup{62, 20}, kDate{82, 8}, kFileSize{90, 4},
    kDataType{94, 1}, kFileType{95, 1}, kTypeInfo{96, 2}, kCommentCount{104, 1}, kFlags{105, 1},
    kFontName{106, 22};

std::string TextField(std::string_view record, const Field& field) {
  // A full field has no terminator, so padding is cut from the end; NULs inside the text stay.
  std::string_view text = record.substr(field.Offset, field.Length);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

// The font name ends at its first NUL; bytes after it are not part of it.
std::string FontNameField(std::string_view record) {
  std::string_view text = record.substr(kFontName.Offset, kFontName.Length);
  // Without a NUL, find gives npos and all 22 bytes are kept.
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

uint32_t LittleEndian(std::string_view record, size_t offset, size_t length) {
  uint32_t value = 0;
  // Goes from the last byte to the first: the bytes 50 00 (hexadecimal) give 0x0050, which is 80.
  for (size_t i = length; i-- > 0;) value = value << 8 | static_cast<uint8_t>(record[offset + i]);
  return value;
}

// The comment lines that stand before the record, when the block is really there.
void TakeComments(std::string_view tail, uint64_t file_size, size_t count, SauceRecord& record) {
  const size_t block_bytes = kCommentId.size() + count * kSauceCommentBytes;
  const size_t record_at = tail.size() - kSauceRecordBytes;
  // Must precede the subtraction below, which would wrap around for a block larger than the bytes
  // before the record. Two comment lines need 5 + 2 * 64 = 133 bytes.
  if (count == 0 || block_bytes > record_at) return;
  const std::string_view block = tail.substr(record_at - block_bytes, block_bytes);
  if (!block.starts_with(kCommentId)) return;
  for (size_t line = 0; line < count; ++line) {
    record.Comments.push_back(
        TextField(block, Field{kCommentId.size() + line * kSauceCommentBytes, kSauceCommentBytes}));
  }
  // Moves the start back to the "COMNT" mark; the early returns above leave it at the record.
  record.Start = file_size - kSauceRecordBytes - block_bytes;
}

}  // namespace

std::optional<SauceRecord> ParseSauce(std::string_view tail, uint64_t file_size) {
  // A tail longer than the file could make the Start subtractions wrap below zero.
  if (tail.size() < kSauceRecordBytes || tail.size() > file_size) return std::nullopt;
  const std::string_view bytes = tail.substr(tail.size() - kSauceRecordBytes);
  if (!bytes.starts_with(kRecordId)) return std::nullopt;
  SauceRecord record;
  record.Title = TextField(bytes, kTitle);
  record.Author = TextField(bytes, kAuthor);
  record.Group = TextField(bytes, kGroup);
  record.Date = TextField(bytes, kDate);
  record.FileSize = LittleEndian(bytes, kFileSize.Offset, kFileSize.Length);
  record.DataType = static_cast<uint8_t>(bytes[kDataType.Offset]);
  record.FileType = static_cast<uint8_t>(bytes[kFileType.Offset]);
  for (size_t i = 0; i < 4; ++i) {
    record.TypeInfo[i] = static_cast<uint16_t>(LittleEndian(bytes, kTypeInfo.Offset + i * kTypeInfo.Length, 2));
  }
  record.Flags = static_cast<uint8_t>(bytes[kFlags.Offset]);
  record.FontName = FontNameField(bytes);
  record.Start = file_size - kSauceRecordBytes;
  TakeComments(tail, file_size, static_cast<uint8_t>(bytes[kCommentCount.Offset]), record);
  return record;
}

namespace {

bool ReadAt(BlockFile& file, uint64_t position, std::string& bytes) {
  size_t got = 0;
  // A short read counts as a failure, so leftover filler bytes are not taken for file content.
  return file.Seek(position) && file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got) &&
         got == bytes.size();
}

// The record's bytes, and the comment block's before them when the record says there is one.
std::optional<std::string> ReadTail(BlockFile& file) {
  if (file.Size() < kSauceRecordBytes) return std::nullopt;
  const uint64_t record_at = file.Size() - kSauceRecordBytes;
  std::string record(kSauceRecordBytes, '\0');
  if (!ReadAt(file, record_at, record) || !record.starts_with(kRecordId)) return std::nullopt;
  const size_t block_bytes = kCommentId.size() + static_cast<uint8_t>(record[kCommentCount.Offset]) * kSauceCommentBytes;
  std::string block(block_bytes, '\0');
  // With a count of zero, a block reaching before the file's start or a failed read, the record is
  // returned alone. TakeComments checks the "COMNT" mark later.
  if (block_bytes > kCommentId.size() && block_bytes <= record_at && ReadAt(file, record_at - block_bytes, block)) {
    return block + record;
  }
  return record;
}

}  // namespace

std::optional<SauceRecord> ReadSauce(BlockFile& file) {
  const std::optional<std::string> tail = ReadTail(file);
  // The rewind comes before the early return, so it is also done when no record was found.
  file.Seek(0);
  if (!tail) return std::nullopt;
  return ParseSauce(*tail, file.Size());
}

std::optional<SauceRecord> ReadSauce(const std::string& path) {
  BlockFile file;
  if (file.Open(path) != BlockFile::OpenResult::Opened) return std::nullopt;
  return ReadSauce(file);
}

bool AsksForIceColours(const SauceRecord& record) {
  if ((record.Flags & kNonBlinkFlag) == 0) return false;
  if (record.DataType == kBinaryTextData) return true;
  // The size test guards the table look-up, since FileType can hold any byte value.
  return record.DataType == kCharacterData && record.FileType < kCharacterTypeHasFlags.size() &&
         kCharacterTypeHasFlags[record.FileType];
}

bool ShowsIceColours(BlinkChoice choice, const std::optional<SauceRecord>& record) {
  switch (choice) {
    case BlinkChoice::Ice:
      return true;
    case BlinkChoice::Blink:
      return false;
    case BlinkChoice::AsFileAsks:
      break;
  }
  return record.has_value() && AsksForIceColours(*record);
}

}  // namespace zarpo
