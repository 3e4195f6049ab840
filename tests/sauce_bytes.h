#pragma once
// SAUCE records built byte for byte, for the tests of the code that reads them.

#include <cstdint>
#include <string>
#include <vector>

namespace zarpo {

// The fields of a record to build; the bytes of a text field are padded with blanks.
struct RecordFields {
  std::string Title = "Harbour at Dusk";
  std::string Author = "kelvora";
  std::string Group = "ZARPO crew";
  std::string Date = "19960504";
  uint8_t DataType = 1;
  uint8_t FileType = 1;
  uint16_t Width = 80;
  uint16_t Lines = 25;
  uint8_t Flags = 1;
  std::string FontName = "IBM VGA";
  std::vector<std::string> Comments;
  std::string Id = "SAUCE00";
  int CommentCount = -1;  // as stored; -1: the number of comments
};

inline std::string Padded(std::string text, size_t length, char pad = ' ') {
  text.resize(length, pad);
  return text;
}

inline std::string LittleEndian(uint32_t value, size_t bytes) {
  std::string text;
  for (size_t i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFF);
  return text;
}

// Ctrl-Z, the comment block when there are comments, and the 128-byte record.
inline std::string SauceBytes(const RecordFields& fields, uint32_t file_size) {
  std::string bytes = "\x1a";
  if (!fields.Comments.empty()) {
    bytes += "COMNT";
    for (const std::string& line : fields.Comments) bytes += Padded(line, 64);
  }
  const int count = fields.CommentCount >= 0 ? fields.CommentCount : static_cast<int>(fields.Comments.size());
  std::string record = Padded(fields.Id, 7) + Padded(fields.Title, 35) + Padded(fields.Author, 20) +
                       Padded(fields.Group, 20) + Padded(fields.Date, 8) + LittleEndian(file_size, 4) +
                       static_cast<char>(fields.DataType) + static_cast<char>(fields.FileType) +
                       LittleEndian(fields.Width, 2) + LittleEndian(fields.Lines, 2) + LittleEndian(0, 4) +
                       static_cast<char>(count) + static_cast<char>(fields.Flags) +
                       Padded(fields.FontName, 22, '\0');
  return bytes + record;
}

inline std::string ArtWithSauce(const std::string& art, const RecordFields& fields) {
  return art + SauceBytes(fields, static_cast<uint32_t>(art.size()));
}

}  // namespace zarpo
