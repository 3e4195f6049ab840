// A picture of cells (BIN, XBin, ArtWorx, iCE Draw, TundraDraw) is shown as if each cell's two bytes
// had come over the line into the screen's memory: cell by cell from the top left, row after row,
// each row starting at the left edge and the screen scrolling up past its bottom as console output
// does. Paced, a cell waits for two bytes; the keyboard is looked at after every 256 bytes (128
// cells), as after every block of a stream, so a key pauses and Escape stops. The screen takes the
// width of a picture wider than its usual 80 columns, and the picture's palette and font.

#include <algorithm>

#include "engine/formats/picture_reading.h"
#include "engine/viewer.h"

namespace zarpo {

namespace {

constexpr size_t kCellsABlock = kBlockBytes / 2;
constexpr size_t kUnpacedCells = 32 * 1024;

// The picture's own 24-bit colours as the screen keeps them: each holds while its cell is the one
// it came with.
std::vector<TrueColour> ScreenColours(const CellPicture& picture) {
  std::vector<TrueColour> colours;
  colours.reserve(picture.Colours.size());
  for (size_t cell = 0; cell < picture.Colours.size(); ++cell) {
    const TrueColours& own = picture.Colours[cell];
    colours.push_back(TrueColour{picture.Cells[cell], true, RgbValue(own.Foreground), RgbValue(own.Background)});
  }
  return colours;
}

}  // namespace

// The file's bytes up to its record, read by its format's reader. A refusal is reported as a file
// that cannot be read, and false returned.
bool Viewer::ReadShownPicture(CellPictureRead& read) {
  BlockFile& file = state_.ShownFile;
  const uint64_t size = file.Size();
  const std::optional<std::string> bytes = ReadPictureBytes(file, record_);
  if (!bytes) {
    ReportReadError();
    return false;
  }
  read = ReadCellPicture(format_.Format, *bytes, record_);
  if (size > kMostPictureBytes) read.Picture.TooLarge = true;
  if (!read.Refused()) return true;
  ReportUnreadable(state_.ShownDirectory + state_.ShownFileName, read.Refusal);
  return false;
}

// The picture's width (wider than the usual 80 columns unless the user keeps those), its palette and
// font, the blink bit as it asks (its flag, or its format's iCE colours) unless the user chose, and
// its PNG as tall as it declares. While it builds, a narrower display keeps its left columns.
void Viewer::TakePictureLook(const CellPicture& picture) {
  if (picture.Width > platform_.ScreenColumns() && !look_choices_.UsualColumns) {
    platform_.SetScreenColumns(std::min(picture.Width, kMaxScreenColumns));  // the window all of it
  }
  switch (look_choices_.Blink) {
    case BlinkChoice::AsFileAsks:
      file_look_.Ice = file_look_.Ice || picture.Ice;
      break;
    case BlinkChoice::Ice:
      file_look_.Ice = true;
      break;
    case BlinkChoice::Blink:
      file_look_.Ice = false;
      break;
  }
  if (picture.Palette) file_look_.Palette = *picture.Palette;
  if (picture.Font) file_look_.Font = FileFont{picture.Font->Height, picture.Font->Glyphs, picture.Font->Bits};
  // A picture cut short is as tall as what it holds; a whole one as tall as it declares.
  file_look_.PictureRows = std::max(picture.CutShort ? picture.FilledRows() : picture.DeclaredHeight, 1);
  file_look_.PictureColumns = std::max(picture.Width, 1);
  file_look_.ColumnsStayLeft = true;
  platform_.Display().SetFileLook(file_look_);
}

// Cell index of the picture at the cursor; a cell beyond the screen's columns is not shown.
void Viewer::LayCell(const CellPicture& picture, const std::vector<TrueColour>& colours, size_t index) {
  const int width = picture.Width;
  const int column = static_cast<int>(index % static_cast<size_t>(width));
  const int columns = platform_.WindowColumns();
  if (column == 0 && index != 0 && width < columns) {
    // A row narrower than the screen ends where its cells do.
    platform_.ConsoleWrite(13);
    platform_.ConsoleWrite(10);
  }
  if (column >= columns) return;
  if (state_.Paced) platform_.PauseMs(2LL * state_.StepDelay);  // the cell's two bytes
  platform_.ConsoleWriteCell(picture.Cells[index], colours.empty() ? nullptr : &colours[index]);
}

void Viewer::ShowCellPicture(const CellPicture& picture) {
  TakePictureLook(picture);
  const std::vector<TrueColour> colours = ScreenColours(picture);
  const size_t cells = picture.Cells.size();
  const int columns = platform_.WindowColumns();
  const size_t width = static_cast<size_t>(std::max(picture.Width, 1));
  for (size_t index = 0; index < cells && state_.LastKey != kEscape;) {
    if (!state_.Paced && picture.Width <= columns && index % width == 0 && cells - index >= width) {
      // Unpaced, whole rows go at once, the keyboard looked at after each 64 KiB of them: the
      // display takes no time to look at it in.
      const size_t rows = std::max<size_t>(1, kUnpacedCells / width);
      const size_t whole = std::min(rows, (cells - index) / width);
      platform_.ConsoleWriteRows(&picture.Cells[index], colours.empty() ? nullptr : &colours[index], picture.Width, whole);
      index += whole * width;
    } else {
      const size_t block_end = std::min(cells, index + kCellsABlock);
      for (; index < block_end; ++index) LayCell(picture, colours, index);
    }
    CheckKeyboard();
  }
  if (cells == 0) CheckKeyboard();
  // Built: at the wait the user looks around the whole width.
  file_look_.ColumnsStayLeft = false;
  platform_.Display().SetFileLook(file_look_);
}

// A picture shown in part: said once the display is over, where the run reports files it could not
// show whole.
void Viewer::ReportShortfall(const CellPicture& picture) {
  const std::string shortfall = PictureShortfall(picture);
  if (!shortfall.empty() && failures_reported_) NoteFailure(state_.ShownDirectory + state_.ShownFileName, shortfall);
}

}  // namespace zarpo
