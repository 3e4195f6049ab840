#include "engine/formats/picture_reading.h"

namespace zarpo {

namespace {

constexpr uint8_t kBinaryTextData = 5;

}  // namespace

int BinColumnsOf(const std::optional<SauceRecord>& record) {
  if (!record || record->DataType != kBinaryTextData) return kDefaultBinColumns;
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
  if (picture.TooLarge) return "too large: shown in part";
  if (picture.CutShort) return "cut short";
  return "";
}

}  // namespace zarpo
