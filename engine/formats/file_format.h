#pragma once
// Which format a shown file is in, and what told it. A file's own mark at its start decides first (an
// XBin's "XBIN" and Ctrl-Z, a TundraDraw picture's 24 and "TUNDRA24", an iCE Draw picture's 4 and
// "1.4"); then its SAUCE record, where the record names a format; then its name's extension. Anything
// else is read as a console stream of the PC's escape language.

#include <optional>
#include <string>
#include <string_view>

#include "engine/sauce.h"

namespace zarpo {

enum class FileFormat {
  Ansi,     // a console stream: bytes and escape sequences
  Bin,      // a dump of the text screen's cells, 160 columns unless its record says otherwise
  XBin,     // eXtended BIN: header, palette, font, cells (perhaps compressed)
  Adf,      // ArtWorx: 64-colour palette, font, 80-column cells
  Idf,      // iCE Draw: column bounds, run-length cells, font and palette at the end
  Tundra,   // TundraDraw: characters in 24-bit colours
  PcBoard,  // a console stream with PCBoard's @ codes
  Avatar,   // a console stream with Avatar/0's control codes
};

// Where the decision came from.
enum class FormatReason { Option, Content, Record, Extension, Default };

struct FormatDecision {
  FileFormat Format = FileFormat::Ansi;
  FormatReason Reason = FormatReason::Default;
};

// The bytes at a file's start that its mark is looked for in.
constexpr size_t kFormatMarkBytes = 9;

// The format of a file from its first bytes (at least kFormatMarkBytes where it has them), its record
// and its name; forced: the user's --format for every file.
FormatDecision DecideFileFormat(std::optional<FileFormat> forced, std::string_view first_bytes,
                                const std::optional<SauceRecord>& record, std::string_view name);

class BlockFile;

// The same for an open file (its first bytes read, the file left at its start).
FormatDecision DecideFormatOfFile(std::optional<FileFormat> forced, BlockFile& file,
                                  const std::optional<SauceRecord>& record, std::string_view name);

// Whether the format's file is a picture of cells rather than a stream of characters.
bool IsCellPicture(FileFormat format);

// --format's names: ansi, bin, xbin, adf, idf, tnd, pcboard, avatar.
std::optional<FileFormat> FileFormatNamed(std::string_view name);
std::string_view FileFormatName(FileFormat format);
// As --info says it: "XBin (its own mark)", "BIN (the name's extension)", ...
std::string FormatDecisionText(const FormatDecision& decision);

}  // namespace zarpo
