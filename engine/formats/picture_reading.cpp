/*
 * Turns an open file into a cell picture in two steps: ReadPictureBytes takes its bytes into
 * memory, then ReadCellPicture hands them to the reader for the format. The SAUCE record can trim
 * the bytes in the first step; in the second it matters only to a BIN.
 */
#include "engine/formats/picture_reading.h"

#include <algorithm>

#include "platform/disk/block_file.h"

namespace zarpo {

namespace {

constexpr uint8_t kBinaryTextData = 5;

}  // namespace

std::optional<std::string> ReadPictureBytes(BlockFile& file, const std::optional<SauceRecord>& record) {
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(file.Size(), kMostPictureBytes)), '\0');
  size_t got = 0;
  if (!file.Seek(0) || !file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got)) return std::nullopt;
  bytes.resize(got);
  // With a recorded size of 4000, a 4001-byte read ending in Ctrl-Z loses that byte; with 4001
  // recorded it stays, as picture data.
  if (record && !bytes.empty() && bytes.back() == '\x1a' && record->FileSize != bytes.size()) bytes.pop_back();
  return bytes;
}

int BinColumnsOf(const std::optional<SauceRecord>& record) {
  if (!record || record->DataType != kBinaryTextData) return kDefaultBinColumns;
  // File type 40 means 80 columns; an odd width can come only from TypeInfo.
  if (record->FileType != 0) return record->FileType * 2;
  return record->TypeInfo[0] != 0 ? record->TypeInfo[0] : kDefaultBinColumns;
}

CellPictureRead ReadCellPicture(FileFormat format, std::string_view bytes, const std::optional<SauceRecord>& record) {
  switch (format) {
    case FileFormat::Bin:
      return ReadBinPicture(bytes, BinColumnsOf(record), record && AsksForIceColours(*record));
    case FileFormat::XBin:
      return ReadXBinPicture(bytes);
    case FileFormat::Adf:
      return ReadAdfPicture(bytes);
    case FileFormat::Idf:
      return ReadIdfPicture(bytes);
    case FileFormat::Tundra:
      return ReadTundraPicture(bytes);
    default:
      break;
  }
  CellPictureRead read;
  read.Refusal = "not a picture of cells";
  return read;
}

std::string PictureShortfall(const CellPicture& picture) {
  // An XBin can have both flags set; its size is then what gets reported.
  if (picture.TooLarge) return "too large: shown in part";
  if (picture.CutShort) return "cut short";
  return "";
}

}  // namespace zarpo
