#include "platform/window/picture_recorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/message_text.h"
#include "platform/window/picture_stretch.h"
#include "platform/window/png_writer.h"

namespace zarpo {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsBlankGlyph(uint8_t character) { return character == ' ' || character == 0 || character == 255; }

}  // namespace

bool IsBlankRow(const Cell* cells) {
  return std::all_of(cells, cells + kScreenColumns, [](const Cell& cell) {
    return IsBlankGlyph(cell.Character) && (cell.Attribute & 0x70) == 0;
  });
}

PictureRecorder::PictureRecorder(const VgaFonts& fonts, std::string output)
    : fonts_(fonts), output_(std::move(output)) {
  into_directory_ = (!output_.empty() && output_.back() == '/') || IsDirectory(output_);
}

void PictureRecorder::TakeScrolledRow(const Cell* cells) {
  CellRow row;
  std::copy_n(cells, kScreenColumns, row.begin());
  scrolled_.push_back(row);
}

std::vector<CellRow> PictureRecorder::PictureRows(const ScreenBuffer& screen) const {
  std::vector<CellRow> rows = scrolled_;
  int last = screen.Rows();
  while (last >= 1 && IsBlankRow(&screen.At(1, last))) --last;
  for (int row = 1; row <= last; ++row) {
    CellRow cells;
    std::copy_n(&screen.At(1, row), kScreenColumns, cells.begin());
    rows.push_back(cells);
  }
  if (rows.empty()) rows.push_back(CellRow{});  // a blank picture is one blank row
  return rows;
}

std::string PictureRecorder::OutputPathFor(const std::string& shown_file_name) {
  ++pictures_;
  if (!into_directory_) return pictures_ == 1 ? output_ : std::string();
  std::string directory = output_;
  if (directory.back() != '/') directory += '/';
  return directory + BaseNameOf(shown_file_name) + ".png";
}

void PictureRecorder::FinishPicture(const ScreenBuffer& screen, const std::string& shown_file_name,
                                    const std::string& program_name) {
  if (into_directory_ && pictures_ == 0 && !IsDirectory(output_)) mkdir(output_.c_str(), 0777);
  const std::string path = OutputPathFor(shown_file_name);
  std::string error;
  if (path.empty()) {
    error = "not written: " + MessageName(output_) + " is one file; name a directory for several";
  } else {
    RenderPhase phase;
    phase.Ice = look_.Ice;
    const IndexedImage cells =
        RenderRowsImage(PictureRows(screen), fonts_.ForRows(25, look_.CodePage), phase, look_.LetterSpacing);
    const IndexedImage image =
        StretchImage(cells, StretchedLines(cells.Height, look_.LetterSpacing, look_.LegacyAspect));
    if (!WritePngFile(path, image, error)) error = "cannot write " + MessageName(path) + ": " + error;
    else error.clear();
  }
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s: %s\n", program_name.c_str(), MessageName(BaseNameOf(shown_file_name)).c_str(),
                 error.c_str());
    failed_ = true;
  }
  scrolled_.clear();
}

}  // namespace zarpo
