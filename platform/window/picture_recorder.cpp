#include "platform/window/picture_recorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/disk/pack_place.h"
#include "platform/message_text.h"
#include "platform/window/picture_stretch.h"
#include "platform/window/png_writer.h"
#include "platform/window/thumbnail.h"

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

// The directory at path, made when it is not there; false when something else (a link too) is there.
bool MadeDirectory(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  return mkdir(path.c_str(), 0777) == 0;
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

PictureRecorder::PictureRecorder(const VgaFonts& fonts, std::string output, int thumbnail_size)
    : fonts_(fonts), output_(std::move(output)), into_directory_(false), thumbnail_size_(thumbnail_size) {
  if (thumbnail_size_ <= 0) into_directory_ = (!output_.empty() && output_.back() == '/') || IsDirectory(output_);
}

PictureRows::PictureRows(const ScrollHistory& history, const ScreenBuffer& screen)
    : history_(history), screen_(screen) {
  blank_.fill(Cell{' ', 7});
  screen_rows_ = screen.Rows();
  while (screen_rows_ >= 1 && IsBlankRow(&screen.At(1, screen_rows_))) --screen_rows_;
}

const Cell* PictureRows::Row(size_t index) const {
  if (index < history_.Size()) return history_.Row(index);
  if (screen_rows_ == 0) return blank_.data();
  return &screen_.At(1, static_cast<int>(index - history_.Size()) + 1);
}

// A line of the stretched picture shows a line of the rows' drawing; the line it showed last is kept,
// so that a line shown twice is drawn once and copied.
IndexedPicture PictureOfRows(const PictureRows& rows, const VgaFace& face, const RenderPhase& phase,
                             const FileLook& look) {
  struct DrawnLine {
    int Source = -1;
    std::vector<uint8_t> Pixels;
  };
  const int cell_width = look.LetterSpacing;
  const int drawn_lines = static_cast<int>(rows.Count()) * face.Height;
  IndexedPicture picture;
  picture.Width = kScreenColumns * cell_width;
  picture.Height = StretchedLines(drawn_lines, cell_width, look.LegacyAspect);
  auto last = std::make_shared<DrawnLine>();
  last->Pixels.resize(static_cast<size_t>(picture.Width));
  picture.FillLine = [&rows, &face, phase, cell_width, drawn_lines, shown_lines = picture.Height,
                      last](int y, uint8_t* pixels) {
    const int source = PictureLineOf(y, drawn_lines, shown_lines);
    if (source != last->Source) {
      DrawRowsLine([&rows](size_t index) { return rows.Row(index); }, source, face, phase, last->Pixels.data(),
                   cell_width);
      last->Source = source;
    }
    std::memcpy(pixels, last->Pixels.data(), last->Pixels.size());
  };
  return picture;
}

std::string PictureRecorder::OutputPathFor(const std::string& shown_file_name) {
  ++pictures_;
  if (!into_directory_) return pictures_ == 1 ? output_ : std::string();
  std::string directory = output_;
  if (directory.back() != '/') directory += '/';
  std::string pack_name;
  std::string inner_path;
  if (!SplitAtPack(shown_file_name, pack_name, inner_path)) return directory + BaseNameOf(shown_file_name) + ".png";
  // DIRECTORY/PACK/NAME.png, the member's folders made under PACK: the member path holds no empty, "."
  // or ".." component, and a folder on the way that is no real directory (a link) is not written through.
  std::string path = directory + pack_name;
  size_t start = 0;
  for (size_t slash = inner_path.find('/'); slash != std::string::npos; slash = inner_path.find('/', start)) {
    if (!MadeDirectory(path)) return std::string();
    path += '/' + inner_path.substr(start, slash - start);
    start = slash + 1;
  }
  if (!MadeDirectory(path)) return std::string();
  return path + '/' + inner_path.substr(start) + ".png";
}

void PictureRecorder::FinishPicture(const ScrollHistory& history, const ScreenBuffer& screen,
                                    const std::string& shown_file_name, const std::string& program_name) {
  if (thumbnail_size_ > 0) {
    KeepThumbnail(history, screen, shown_file_name, program_name);
    return;
  }
  if (into_directory_ && pictures_ == 0 && !IsDirectory(output_)) mkdir(output_.c_str(), 0777);
  const std::string path = OutputPathFor(shown_file_name);
  std::string error;
  if (path.empty() && into_directory_) {
    error = "not written: no folder for " + MessageName(shown_file_name) + " could be made in " + MessageName(output_);
  } else if (path.empty()) {
    error = "not written: " + MessageName(output_) + " is one file; name a directory for several";
  } else {
    const PictureRows rows(history, screen);
    RenderPhase phase;
    phase.Ice = look_.Ice;
    if (history.Taken() > history.Size() || rows.Count() > kMaxPictureRows) {
      error = "not written: the picture is taller than " + std::to_string(kMaxPictureRows) + " rows";
    } else if (!WritePngFile(path, PictureOfRows(rows, fonts_.ForRows(25, look_.CodePage), phase, look_), error)) {
      error = "cannot write " + MessageName(path) + ": " + error;
    } else {
      error.clear();
    }
  }
  if (!error.empty()) Fail(shown_file_name, program_name, error);
}

void PictureRecorder::Fail(const std::string& shown_file_name, const std::string& program_name,
                           const std::string& error) {
  std::fprintf(stderr, "%s: %s: %s\n", program_name.c_str(), MessageName(BaseNameOf(shown_file_name)).c_str(),
               error.c_str());
  failed_ = true;
}

void PictureRecorder::KeepThumbnail(const ScrollHistory& history, const ScreenBuffer& screen,
                                    const std::string& shown_file_name, const std::string& program_name) {
  if (++pictures_ > 1) {
    thumbnail_.reset();
    Fail(shown_file_name, program_name, "no thumbnail: a thumbnail shows one file only");
    return;
  }
  if (history.Taken() > history.Size()) {
    Fail(shown_file_name, program_name, "no thumbnail: the top of the picture was not kept");
    return;
  }
  const PictureRows rows(history, screen);
  const VgaFace& face = fonts_.ForRows(25, look_.CodePage);
  RenderPhase phase;
  phase.Ice = look_.Ice;
  IndexedPicture picture = PictureOfRows(rows, face, phase, look_);
  const int top_rows = static_cast<int>(std::min(rows.Count(), kThumbnailRows));
  picture.Height = std::min(picture.Height, StretchedLines(top_rows * face.Height, look_.LetterSpacing,
                                                           look_.LegacyAspect));
  thumbnail_ = ThumbnailOf(picture, thumbnail_size_);
}

bool PictureRecorder::WriteThumbnail(const std::string& program_name) {
  if (failed_ || !thumbnail_) return false;
  std::string error;
  if (WritePngFile(output_, *thumbnail_, error)) return true;
  std::fprintf(stderr, "%s: cannot write %s: %s\n", program_name.c_str(), MessageName(output_).c_str(),
               error.c_str());
  failed_ = true;
  return false;
}

}  // namespace zarpo
