// The SAUCE record reader on a whole file: the record and its comment block as the parser takes them
// from the file's last bytes, as the reader takes them from the file, and as --info shows them.

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sauce.h"
#include "fuzz/fuzz_inputs.h"
#include "programs/quick/sauce_info.h"

namespace zarpo::fuzz {

namespace {

constexpr size_t kLongestTail = kSauceRecordBytes + 5 + 255 * kSauceCommentBytes;

bool SameRecord(const std::optional<SauceRecord>& a, const std::optional<SauceRecord>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->Title == b->Title && a->Author == b->Author && a->Group == b->Group && a->Date == b->Date &&
         a->FileSize == b->FileSize && a->DataType == b->DataType && a->FileType == b->FileType &&
         std::equal(a->TypeInfo, a->TypeInfo + 4, b->TypeInfo) && a->Flags == b->Flags &&
         a->FontName == b->FontName && a->Comments == b->Comments && a->Start == b->Start;
}

bool EndsInBlank(const std::string& text) { return !text.empty() && (text.back() == ' ' || text.back() == '\0'); }

void CheckRecord(const SauceRecord& record, uint64_t file_size) {
  if (record.Title.size() > 35 || record.Author.size() > 20 || record.Group.size() > 20 ||
      record.Date.size() > 8 || record.FontName.size() > 22) {
    FailCheck("a SAUCE text longer than its field");
  }
  if (EndsInBlank(record.Title) || EndsInBlank(record.Author) || EndsInBlank(record.Group)) {
    FailCheck("a SAUCE text kept its trailing blanks");
  }
  const uint64_t block = record.Comments.empty() ? 0 : 5 + record.Comments.size() * kSauceCommentBytes;
  if (record.Comments.size() > 255 || record.Start + kSauceRecordBytes + block != file_size) {
    FailCheck("the record's start is not where the record and its comment block begin");
  }
  for (const std::string& line : record.Comments) {
    if (line.size() > kSauceCommentBytes) FailCheck("a comment line longer than 64 bytes");
  }
}

// --info's text is for a terminal: no control code (C0, DEL, C1) but the line ends, and UTF-8 only.
void CheckShownText(std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    if ((byte < 32 && byte != '\n') || byte == 127) FailCheck("a control byte in the --info text");
    if (byte == 0xC2 && at + 1 < text.size() && static_cast<uint8_t>(text[at + 1]) < 0xA0) {
      FailCheck("a C1 control in the --info text");
    }
    if (byte >= 0x80) {
      const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
      if (length == 0 || at + length > text.size()) FailCheck("invalid UTF-8 in the --info text");
      for (size_t next = 1; next < length; ++next) {
        if ((static_cast<uint8_t>(text[at + next]) & 0xC0) != 0x80) FailCheck("invalid UTF-8 in the --info text");
      }
      at += length - 1;
    }
  }
}

}  // namespace

void RunSauceInput(const std::string& directory, const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::optional<SauceRecord> parsed = ParseSauce(file, size);
  // The parser needs no more than the record and the longest comment block.
  const std::string_view tail = file.substr(size > kLongestTail ? size - kLongestTail : 0);
  if (!SameRecord(parsed, ParseSauce(tail, size))) FailCheck("the record read from the tail differs");
  if (parsed) CheckRecord(*parsed, size);

  const std::string path = directory + "art.ans";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(size));
  const std::optional<SauceRecord> read = ReadSauce(path);
  // The file's record is the parser's, but that a comment block the record promises and the file is
  // too short for is left out by both.
  if (!SameRecord(parsed, read)) FailCheck("the record read from the file differs from the parsed one");
  CheckShownText(SauceInfoText("art.ans", read));
  // The look a record asks for, its font name among it, is shown as harmlessly.
  CheckShownText(LookInfoText(read, {}, [](int, int height) { return height == 16; }));
}

}  // namespace zarpo::fuzz
