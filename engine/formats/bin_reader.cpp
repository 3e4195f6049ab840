// BIN: the text screen's memory as it was, a character byte and an attribute byte a cell, row after
// row; nothing in the file says how wide a row is.

#include "engine/formats/cell_picture.h"
#include "engine/formats/cell_reading.h"

namespace zarpo {

CellPictureRead ReadBinPicture(std::string_view bytes, int width, bool ice) {
  CellPictureRead read;
  if (width > kMaxPictureColumns) {
    read.Refusal = ColumnsRefusal(width);
    return read;
  }
  CellPicture& picture = read.Picture;
  picture.Width = width > 0 ? width : kDefaultBinColumns;
  picture.Ice = ice;
  TakeCellPairs(bytes, kMaxPictureCells, picture);
  // A cell's odd byte: the file was cut (a partial last row is only a row the picture did not fill).
  if (bytes.size() % 2 != 0) picture.CutShort = true;
  picture.DeclaredHeight = picture.FilledRows();
  return read;
}

}  // namespace zarpo
