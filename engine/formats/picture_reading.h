#pragma once
// The cell picture of a file in one of the cell formats, read by its format's reader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/formats/cell_picture.h"
#include "engine/formats/file_format.h"
#include "engine/sauce.h"

namespace zarpo {

class BlockFile;

// The most bytes of a file that are read for its picture; the rest is not shown.
constexpr uint64_t kMostPictureBytes = 64ull * 1024 * 1024;

// The bytes of an open file's picture: from its start up to its record, without the Ctrl-Z that
// stands before the record (unless the record counts it), at most kMostPictureBytes; none on a read
// error (the file's Error names it).
std::optional<std::string> ReadPictureBytes(BlockFile& file, const std::optional<SauceRecord>& record);

// A BIN's width: from a BinaryText record (its file type is half the width; when that is 0, its
// first type information), else 160.
int BinColumnsOf(const std::optional<SauceRecord>& record);

// format must be a cell format (IsCellPicture); bytes are the file's up to its record.
CellPictureRead ReadCellPicture(FileFormat format, std::string_view bytes, const std::optional<SauceRecord>& record);

// How a picture that could be shown whole or in part is reported ("cut short"); empty when whole.
std::string PictureShortfall(const CellPicture& picture);

}  // namespace zarpo
