#pragma once
// The whole picture of each shown file, the way art is published: the rows that scrolled off the top
// of the screen during the display (the platform's scroll history), in order, then the screen as the
// file left it down to its last row that is not blank, in the 8x16 face of the file's code page, in
// cells of its letter spacing and stretched by its aspect, written as a PNG file. The picture is drawn
// a pixel line at a time as it is encoded: what it holds is its rows as cells.

#include <cstddef>
#include <optional>
#include <string>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/screen.h"
#include "platform/scroll_history.h"
#include "platform/window/png_writer.h"
#include "platform/window/screen_image.h"
#include "platform/window/vga_fonts.h"

namespace zarpo {

// The tallest picture written, in rows of cells (16,000,000 pixel lines in the 8x16 face, 21,600,000
// stretched at 9 dots).
constexpr size_t kMaxPictureRows = 1'000'000;

// The rows of a shown file's picture: the history's rows, then the screen's rows down to its last one
// that is not blank; a blank picture is one blank row. A picture of cells with a declared height
// (declared_rows above 0) has that many rows: the history's and the screen's, then blank ones.
class PictureRows {
 public:
  // declared_columns: a picture narrower than the screen is its own width (0: the screen's).
  PictureRows(const ScrollHistory& history, const ScreenBuffer& screen, size_t declared_rows = 0,
              int declared_columns = 0);
  int Columns() const { return columns_; }
  size_t Count() const {
    if (declared_rows_ > 0) return declared_rows_;
    return history_.Size() + static_cast<size_t>(screen_rows_) + (IsBlank() ? 1 : 0);
  }
  const Cell* Row(size_t index) const;
  // The true colours of a row's cells, nullptr for a row without any.
  const TrueColour* ColourRow(size_t index) const;
  bool HasTrueColours() const { return screen_.HasTrueColours() || history_.HasTrueColours(); }

 private:
  bool IsBlank() const { return history_.Size() == 0 && screen_rows_ == 0; }

  const ScrollHistory& history_;
  const ScreenBuffer& screen_;
  int screen_rows_ = 0;  // the screen's rows in the picture
  size_t declared_rows_ = 0;
  int columns_;
  std::vector<Cell> blank_;
};

// The picture of the rows in the face, in cells of the look's letter spacing and stretched by its
// aspect, in the look's palette, drawn a line at a time: each line of the rows' drawing is drawn once
// and written once or twice. Rows with true colours make it a picture of RGB pixels. The rows must
// outlive it.
IndexedPicture PictureOfRows(const PictureRows& rows, const VgaFace& face, const RenderPhase& phase,
                             const FileLook& look = {});

class PictureRecorder {
 public:
  // output names the PNG file, or, when it ends in "/" or is a directory, the directory that gets
  // NAME.png for each shown file NAME as it was given, its folders made (a member of a pack is
  // PACK/PATH, PATH its path inside the pack): empty, "." and ".." components are dropped, so that
  // nothing is written outside the directory, and control code points and bytes that are no UTF-8
  // become "_". A second file whose picture would have the name of one written before is not written.
  PictureRecorder(const VgaFonts& fonts, std::string output);
  // A recorder of a thumbnail instead (thumbnail_size > 0): the one shown file's top kThumbnailRows
  // rows scaled down so that the longer side is thumbnail_size pixels (thumbnail.h), kept until
  // WriteThumbnail writes it to output, whatever its name.
  PictureRecorder(const VgaFonts& fonts, std::string output, int thumbnail_size);

  void SetLook(const FileLook& look);
  // Writes the picture of the file just shown: the history of its display and the screen it left. A
  // file that cannot be written, or a picture taller than kMaxPictureRows: one line on standard error
  // naming it (program_name first), and Failed() from then on.
  void FinishPicture(const ScrollHistory& history, const ScreenBuffer& screen, const std::string& shown_file_name,
                     const std::string& program_name);
  // Writes the thumbnail of the one file shown; false when there is none (a run that showed no file, or
  // more than one, or a thumbnail that could not be made) or it cannot be written, which is told on
  // standard error. Nothing is written then.
  bool WriteThumbnail(const std::string& program_name);
  bool Failed() const { return failed_; }
  int Pictures() const { return pictures_; }  // the pictures of shown files, written or not

  // Where the picture of this file goes; empty when a second file would overwrite the one PNG.
  std::string OutputPathFor(const std::string& shown_file_name);

 private:
  const VgaFonts& fonts_;
  std::string output_;
  bool into_directory_;
  int pictures_ = 0;
  FileLook look_;
  std::optional<VgaFace> file_face_;  // the face of the look's own font
  bool failed_ = false;
  std::unordered_map<std::string, std::string> written_from_;  // each picture written, and the file it shows
  int thumbnail_size_ = 0;
  std::optional<RgbImage> thumbnail_;

  void KeepThumbnail(const ScrollHistory& history, const ScreenBuffer& screen, const std::string& shown_file_name,
                     const std::string& program_name);
  void Fail(const std::string& shown_file_name, const std::string& program_name, const std::string& error);
};

// Whether a row of this many cells shows nothing: blank glyphs on a black background.
bool IsBlankRow(const Cell* cells, int columns);

}  // namespace zarpo
