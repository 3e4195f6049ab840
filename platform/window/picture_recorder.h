#pragma once
// The whole picture of each shown file, the way art is published: the rows that scrolled off the top
// of the screen during the display, in order, then the screen as the file left it down to its last
// row that is not blank, in the 8x16 face of the file's code page, in cells of its letter spacing and
// stretched by its aspect, written as a PNG file.

#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/window/screen_image.h"
#include "platform/window/vga_fonts.h"

namespace zarpo {

class PictureRecorder {
 public:
  // output names the PNG file, or, when it ends in "/" or is a directory, the directory that gets
  // NAME.png for each shown file NAME.
  PictureRecorder(const VgaFonts& fonts, std::string output);

  void StartPicture() { scrolled_.clear(); }
  void TakeScrolledRow(const Cell* cells);
  void SetLook(const FileLook& look) { look_ = look; }
  // Writes the picture of the file just shown. A file that cannot be written: one line on standard
  // error naming it (program_name first), and Failed() from then on.
  void FinishPicture(const ScreenBuffer& screen, const std::string& shown_file_name,
                     const std::string& program_name);
  bool Failed() const { return failed_; }
  int Pictures() const { return pictures_; }  // the pictures of shown files, written or not

  // The rows of the picture: the scrolled rows, then the screen's rows down to its last one that is
  // not blank (at least one row).
  std::vector<CellRow> PictureRows(const ScreenBuffer& screen) const;
  // Where the picture of this file goes; empty when a second file would overwrite the one PNG.
  std::string OutputPathFor(const std::string& shown_file_name);

 private:
  const VgaFonts& fonts_;
  std::string output_;
  bool into_directory_;
  int pictures_ = 0;
  std::vector<CellRow> scrolled_;
  FileLook look_;
  bool failed_ = false;
};

// Whether a row shows nothing: blank glyphs on a black background.
bool IsBlankRow(const Cell* cells);

}  // namespace zarpo
