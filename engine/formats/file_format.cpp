/*
 * Settles which format a file is read as, and words that answer for the user. DecideFormatOfFile
 * fetches the first bytes and passes them to DecideFileFormat, which asks one helper per kind of
 * evidence and stops at the first that answers. One constant table ties the formats to their
 * names, so option parsing, extension lookup and report text draw on the same rows.
 */
#include "engine/formats/file_format.h"

#include <array>
#include <cctype>

#include "platform/disk/block_file.h"

namespace zarpo {

namespace {

constexpr uint8_t kCharacterData = 1;
constexpr uint8_t kBinaryTextData = 5;
constexpr uint8_t kXBinData = 6;
constexpr uint8_t kPcBoardType = 4, kAvatarType = 5, kTundraType = 8;

struct FormatNames {
  FileFormat Format;
  std::string_view Option;     // --format's name
  std::string_view Shown;      // as --info names it
  std::string_view Extension;  // the name's extension, in capitals
};

// The Ansi row stays first: NamesOf falls back to it for a value that no row holds. A new format
// needs a row here and a larger array count.
constexpr std::array<FormatNames, 8> kFormats = {{
    {FileFormat::Ansi, "ansi", "ANSI", ""},
    {FileFormat::Bin, "bin", "BIN", "BIN"},
    {FileFormat::XBin, "xbin", "XBin", "XB"},
    {FileFormat::Adf, "adf", "ArtWorx", "ADF"},
    {FileFormat::Idf, "idf", "iCE Draw", "IDF"},
    {FileFormat::Tundra, "tnd", "TundraDraw", "TND"},
    {FileFormat::PcBoard, "pcboard", "PCBoard", "PCB"},
    {FileFormat::Avatar, "avatar", "Avatar/0", "AVT"},
}};

const FormatNames& NamesOf(FileFormat format) {
  for (const FormatNames& names : kFormats) {
    if (names.Format == format) return names;
  }
  return kFormats[0];
}

std::optional<FileFormat> FormatOfMark(std::string_view bytes) {
  if (bytes.starts_with(std::string_view("XBIN\x1A", 5))) return FileFormat::XBin;
  if (bytes.starts_with("\x18TUNDRA24")) return FileFormat::Tundra;
  // The literal is split because a hex escape takes every hex digit after it: unsplit, the 04 and
  // the 1 would merge into the single character 0x41.
  if (bytes.starts_with("\x04" "1.4")) return FileFormat::Idf;
  return std::nullopt;
}

std::optional<FileFormat> FormatOfRecord(const SauceRecord& record) {
  if (record.DataType == kBinaryTextData) return FileFormat::Bin;
  if (record.DataType == kXBinData) return FileFormat::XBin;
  // A file type has meaning only within its data type, so it is looked at for character data
  // alone; its other types give nothing, which leaves the extension to decide.
  if (record.DataType != kCharacterData) return std::nullopt;
  switch (record.FileType) {
    case kPcBoardType:
      return FileFormat::PcBoard;
    case kAvatarType:
      return FileFormat::Avatar;
    case kTundraType:
      return FileFormat::Tundra;
    default:
      return std::nullopt;
  }
}

std::string UpperExtension(std::string_view name) {
  // The dot is looked for after the last slash, so "art.v2/logo" has no extension, while
  // "art/logo.old.xb" gives "XB".
  const size_t slash = name.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  if (dot == std::string_view::npos) return "";
  std::string extension(base.substr(dot + 1));
  // toupper is undefined for most negative values, and a plain char above 0x7F can be negative.
  for (char& letter : extension) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return extension;
}

std::optional<FileFormat> FormatOfExtension(std::string_view name) {
  const std::string extension = UpperExtension(name);
  if (extension.empty()) return std::nullopt;
  for (const FormatNames& names : kFormats) {
    if (names.Extension == extension) return names.Format;
  }
  return std::nullopt;
}

}  // namespace

FormatDecision DecideFileFormat(std::optional<FileFormat> forced, std::string_view first_bytes,
                                const std::optional<SauceRecord>& record, std::string_view name) {
  if (forced) return {*forced, FormatReason::Option};
  if (const auto marked = FormatOfMark(first_bytes)) return {*marked, FormatReason::Content};
  const std::optional<FileFormat> by_name = FormatOfExtension(name);
  // SAUCE has no type for ArtWorx or iCE Draw pictures: a record naming another type leaves them be.
  const bool record_cannot_name = by_name == FileFormat::Adf || by_name == FileFormat::Idf;
  // So "logo.adf" whose record says character data of type 8 stays Adf, while "logo.bin" with that
  // record becomes Tundra.
  if (record && !record_cannot_name) {
    if (const auto recorded = FormatOfRecord(*record)) return {*recorded, FormatReason::Record};
  }
  if (by_name) return {*by_name, FormatReason::Extension};
  return {FileFormat::Ansi, FormatReason::Default};
}

FormatDecision DecideFormatOfFile(std::optional<FileFormat> forced, BlockFile& file,
                                  const std::optional<SauceRecord>& record, std::string_view name) {
  std::array<uint8_t, kFormatMarkBytes> first{};
  size_t got = 0;
  // A failed seek or read counts as no bytes, so the record and the name decide; the view below
  // covers only got bytes, which keeps the array's unread zeros out.
  if (!forced && (!file.Seek(0) || !file.Read(first.data(), first.size(), got))) got = 0;
  file.Seek(0);
  return DecideFileFormat(forced, std::string_view(reinterpret_cast<const char*>(first.data()), got), record, name);
}

// Decided by exclusion: a new format counts as a cell picture unless it is added here, and then
// needs its own case in ReadCellPicture.
bool IsCellPicture(FileFormat format) {
  return format != FileFormat::Ansi && format != FileFormat::PcBoard && format != FileFormat::Avatar;
}

std::optional<FileFormat> FileFormatNamed(std::string_view name) {
  for (const FormatNames& names : kFormats) {
    if (names.Option == name) return names.Format;
  }
  return std::nullopt;
}

std::string_view FileFormatName(FileFormat format) { return NamesOf(format).Option; }

std::string FormatDecisionText(const FormatDecision& decision) {
  std::string text(NamesOf(decision.Format).Shown);
  switch (decision.Reason) {
    case FormatReason::Option:
      return text + " (as --format says)";
    case FormatReason::Content:
      return text + " (its own mark at its start)";
    case FormatReason::Record:
      return text + " (as its SAUCE record says)";
    case FormatReason::Extension:
      return text + " (the name's extension)";
    case FormatReason::Default:
      break;
  }
  return text + " (the default)";
}

}  // namespace zarpo
