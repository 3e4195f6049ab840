/*
 * Turns what a shown file left in the scroll history and on the screen into a PNG file, or into
 * one thumbnail held back until it is asked for. FinishPicture wraps both sources in PictureRows,
 * settles the path, and passes PictureOfRows' line-drawing function to the PNG writer, so pixels
 * are drawn only as they are encoded. The look is read at that moment, so SetLook has to come
 * before it. The picture count, the record of written paths and the failure flag carry over from
 * one file to the next.
 */
#include "platform/window/picture_recorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "platform/message_text.h"
#include "platform/window/picture_stretch.h"
#include "platform/window/png_writer.h"
#include "platform/window/thumbnail.h"

namespace zarpo {

namespace {

// Follows links, so a link to a directory is accepted as the output directory, unlike the folders
// beneath it, which MadeDirectory checks with lstat.
bool IsDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The directory at path, made when it is not there; false when something else (a link too) is there.
bool MadeDirectory(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  // Makes one level only, so a nested path has to be built from the top down, as OutputPathFor
  // does.
  return mkdir(path.c_str(), 0777) == 0;
}

// A component of a shown file's name as a file name: control code points (C0, DEL, C1) and bytes
// that are no UTF-8 become "_".
std::string SafeComponent(std::string_view component) {
  std::string safe;
  for (size_t at = 0; at < component.size();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(component, at, code);
    if (length == 0 || code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      safe += '_';
      // An undecodable byte has length 0; stepping over one byte keeps the loop moving. A control
      // code point of several bytes is skipped whole and leaves a single "_".
      at += length == 0 ? 1 : length;
      continue;
    }
    safe.append(component.substr(at, length));
    at += length;
  }
  return safe;
}

// The components of a shown file's name that its picture's path keeps: empty, "." and ".." ones
// dropped (an absolute name is taken from its root), each made safe.
std::vector<std::string> KeptComponents(const std::string& shown_file_name) {
  std::vector<std::string> kept;
  size_t start = 0;
  // Running up to and including size() lets the last component be taken without a slash after it.
  // ".." is dropped, not resolved: "/a/../b" gives "a" and "b".
  while (start <= shown_file_name.size()) {
    size_t slash = shown_file_name.find('/', start);
    if (slash == std::string::npos) slash = shown_file_name.size();
    const std::string_view component = std::string_view(shown_file_name).substr(start, slash - start);
    if (!component.empty() && component != "." && component != "..") kept.push_back(SafeComponent(component));
    start = slash + 1;
  }
  return kept;
}

bool IsBlankGlyph(uint8_t character) { return character == ' ' || character == 0 || character == 255; }

// A drawn line of palette indices (the first width bytes of line) as RGB pixels (the 3 * width bytes
// after them), with the cells that have true colours drawn in their own.
void DrawLineInRgb(const PictureRows& rows, int source, const VgaFace& face, const Palette16& palette,
                   int cell_width, int width, uint8_t* line) {
  // The indices stay in front of the RGB bytes, so widening them overwrites nothing still to be
  // read.
  uint8_t* rgb = line + width;
  for (int x = 0; x < width; ++x) {
    const Rgb& colour = palette[line[x] & 15];
    rgb[3 * x] = colour.Red;
    rgb[3 * x + 1] = colour.Green;
    rgb[3 * x + 2] = colour.Blue;
  }
  const size_t index = static_cast<size_t>(source / face.Height);
  const TrueColour* colours = rows.ColourRow(index);
  if (colours == nullptr) return;
  const Cell* cells = rows.Row(index);
  const int glyph_line = source % face.Height;
  for (int column = 0; column < rows.Columns(); ++column) {
    const TrueColour* own = TrueColourOf(colours, static_cast<size_t>(column), cells[column]);
    // A cell without its own colours keeps the palette pixels laid down above.
    if (own == nullptr) continue;
    const uint8_t bits = GlyphOfCell(face, cells[column])[glyph_line];
    for (int dot = 0; dot < cell_width; ++dot) {
      // Dots past the glyph's width have no bit of their own: they repeat the lowest bit for the
      // characters that ask for it, and are background for the others.
      const bool lit = dot < kGlyphWidth ? (bits & (0x80 >> dot)) != 0
                                         : RepeatsEighthDot(cells[column].Character) && (bits & 1) != 0;
      const Rgb colour = RgbOfValue(lit ? own->Foreground : own->Background);
      uint8_t* pixel = rgb + 3 * (column * cell_width + dot);
      pixel[0] = colour.Red;
      pixel[1] = colour.Green;
      pixel[2] = colour.Blue;
    }
  }
}

}  // namespace

bool IsBlankRow(const Cell* cells, int columns) {
  return std::all_of(cells, cells + columns, [](const Cell& cell) {
    // Bits 4 to 6 hold the background colour, so a space with attribute 0x07 is blank and one with
    // 0x17 is not. The foreground is not looked at, since a blank glyph shows none of it.
    return IsBlankGlyph(cell.Character) && (cell.Attribute & 0x70) == 0;
  });
}

void PictureRecorder::SetLook(const FileLook& look) {
  if (look.Font != look_.Font) {
    file_face_.reset();
    // A font that is not sound leaves the face empty, and FinishPicture then falls back to the
    // code page's face.
    if (look.Font && look.Font->IsSound()) file_face_ = FaceOfFileFont(*look.Font);
  }
  look_ = look;
}

PictureRecorder::PictureRecorder(const VgaFonts& fonts, std::string output)
    : fonts_(fonts), output_(std::move(output)) {
  // The trailing slash counts even when the directory is not there yet; FinishPicture makes it
  // before the first picture.
  into_directory_ = (!output_.empty() && output_.back() == '/') || IsDirectory(output_);
}

PictureRecorder::PictureRecorder(const VgaFonts& fonts, std::string output, int thumbnail_size)
    : fonts_(fonts), output_(std::move(output)), into_directory_(false), thumbnail_size_(thumbnail_size) {
  // With a thumbnail size the output is always taken as a file name; with 0 or less this recorder
  // behaves like the one above.
  if (thumbnail_size_ <= 0) into_directory_ = (!output_.empty() && output_.back() == '/') || IsDirectory(output_);
}

PictureRows::PictureRows(const ScrollHistory& history, const ScreenBuffer& screen, size_t declared_rows,
                         int declared_columns)
    : history_(history),
      screen_(screen),
      declared_rows_(declared_rows),
      columns_(declared_columns > 0 ? std::min(declared_columns, screen.Columns()) : screen.Columns()) {
  // As wide as the screen, so that it can stand in for any row past the screen's end, in grey on
  // black.
  blank_.assign(static_cast<size_t>(screen.Columns()), Cell{' ', 7});
  screen_rows_ = screen.Rows();
  // A declared height fixes the count of rows, so blank rows at the bottom are part of the picture
  // and are not trimmed.
  if (declared_rows_ > 0) return;
  while (screen_rows_ >= 1 && IsBlankRow(&screen.At(1, screen_rows_), screen.Columns())) --screen_rows_;
}

const TrueColour* PictureRows::ColourRow(size_t index) const {
  if (index < history_.Size()) return history_.ColourRow(index);
  const size_t screen_row = index - history_.Size();
  // Has to agree with Row: the rows that it fills with blanks have no true colours either.
  if (screen_row >= static_cast<size_t>(screen_rows_)) return nullptr;
  return screen_.ColourRow(static_cast<int>(screen_row) + 1);
}

const Cell* PictureRows::Row(size_t index) const {
  if (index < history_.Size()) return history_.Row(index);
  // Rows count from 0 through the history and then the screen, whose own rows count from 1: after
  // 100 history rows, index 100 is screen row 1.
  const size_t screen_row = index - history_.Size();
  if (screen_row >= static_cast<size_t>(screen_rows_)) return blank_.data();
  return &screen_.At(1, static_cast<int>(screen_row) + 1);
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
  picture.Width = rows.Columns() * cell_width;
  // In the legacy aspect 400 drawn lines become 480 at 8 dots a cell and 540 at 9.
  picture.Height = StretchedLines(drawn_lines, cell_width, look.LegacyAspect);
  picture.Palette = look.Palette.value_or(kVgaPalette);
  picture.TrueColour = rows.HasTrueColours();
  // Shared, so that copies of the fill function use one kept line, and so that the function can
  // change it although its captures are const.
  auto last = std::make_shared<DrawnLine>();
  // With true colours the buffer holds one index byte and then three RGB bytes for each pixel, the
  // layout that DrawLineInRgb expects.
  last->Pixels.resize(static_cast<size_t>(picture.Width) * (picture.TrueColour ? 4 : 1));
  // The rows and the face are held by reference and must both outlive the picture; the line
  // counts, width and palette are copies, so later changes to the picture's fields do not reach
  // the drawing.
  picture.FillLine = [&rows, &face, phase, cell_width, drawn_lines, shown_lines = picture.Height, last,
                      palette = picture.Palette, rgb = picture.TrueColour, width = picture.Width](int y, uint8_t* pixels) {
    const int source = PictureLineOf(y, drawn_lines, shown_lines);
    if (source != last->Source) {
      DrawRowsLine([&rows](size_t index) { return rows.Row(index); }, rows.Columns(), source, face, phase, last->Pixels.data(),
                   cell_width);
      if (rgb) DrawLineInRgb(rows, source, face, palette, cell_width, width, last->Pixels.data());
      last->Source = source;
    }
    std::memcpy(pixels, last->Pixels.data() + (rgb ? width : 0), static_cast<size_t>(width) * (rgb ? 3 : 1));
  };
  return picture;
}

std::string PictureRecorder::OutputPathFor(const std::string& shown_file_name) {
  // Each call counts as a picture, so it is to be called once for each shown file. Without a
  // directory only the first call gets the output name.
  ++pictures_;
  if (!into_directory_) return pictures_ == 1 ? output_ : std::string();
  // DIRECTORY/NAME.png, NAME the shown file's name as it was given (a member of a pack as the pack's
  // path and the member's path inside it), its folders made under DIRECTORY; a folder on the way that
  // is no real directory (a link) is not written through.
  const std::vector<std::string> components = KeptComponents(shown_file_name);
  if (components.empty()) return std::string();
  std::string path = output_;
  // The output cannot be empty here, as an empty one never counts as a directory. For "/" the path
  // becomes empty and the next slash restores the root.
  if (path.back() == '/') path.pop_back();
  // The last component names the file, so only those before it become folders: "p/art/a.ans" under
  // "out" makes out/p and out/p/art and gives out/p/art/a.ans.png.
  for (size_t at = 0; at + 1 < components.size(); ++at) {
    path += '/' + components[at];
    if (!MadeDirectory(path)) return std::string();
  }
  return path + '/' + components.back() + ".png";
}

void PictureRecorder::FinishPicture(const ScrollHistory& history, const ScreenBuffer& screen,
                                    const std::string& shown_file_name, const std::string& program_name) {
  if (thumbnail_size_ > 0) {
    KeepThumbnail(history, screen, shown_file_name, program_name);
    return;
  }
  if (into_directory_ && pictures_ == 0 && !IsDirectory(output_)) mkdir(output_.c_str(), 0777);
  const PictureRows rows(history, screen, static_cast<size_t>(std::max(look_.PictureRows, 0)), look_.PictureColumns);
  // A picture that is not written makes no folders. A wider picture keeps as many cells in fewer rows.
  const size_t tallest = RowsOfWidth(kMaxPictureRows, screen.Columns());
  // More rows taken than held means that the history has lost rows from the top, so the picture
  // could not be whole.
  const bool too_tall = history.Taken() > history.Size() || rows.Count() > tallest;
  // The refused picture is still counted, as OutputPathFor would have done.
  const std::string path = too_tall ? (++pictures_, std::string()) : OutputPathFor(shown_file_name);
  std::string error;
  // Different names can lead to one path, as "a/../b" and "a/b" do. An empty path is never
  // recorded, so it finds nothing.
  const auto written = written_from_.find(path);
  if (too_tall) {
    error = "not written: the picture is taller than " + std::to_string(tallest) + " rows";
  } else if (!path.empty() && written != written_from_.end()) {
    // Two files by one name: the first one's picture stays.
    error = "not written: " + MessageName(path) + " is from " + MessageName(written->second);
  } else if (path.empty() && into_directory_) {
    error = "not written: no folder for " + MessageName(shown_file_name) + " could be made in " + MessageName(output_);
  } else if (path.empty()) {
    error = "not written: " + MessageName(output_) + " is one file; name a directory for several";
  } else {
    RenderPhase phase;
    phase.Ice = look_.Ice;
    if (!WritePngFile(path, PictureOfRows(rows, file_face_ ? *file_face_ : fonts_.ForRows(25, look_.CodePage), phase, look_), error)) {
      error = "cannot write " + MessageName(path) + ": " + error;
    } else {
      error.clear();
    }
  }
  if (!error.empty()) {
    Fail(shown_file_name, program_name, error);
  } else {
    // Only a picture that was written claims its path; after a failure another file may still use
    // it.
    written_from_.emplace(path, shown_file_name);
  }
}

void PictureRecorder::Fail(const std::string& shown_file_name, const std::string& program_name,
                           const std::string& error) {
  std::fprintf(stderr, "%s: %s: %s\n", program_name.c_str(), MessageName(shown_file_name).c_str(), error.c_str());
  // Nothing sets this back, so one failure marks the whole run.
  failed_ = true;
}

void PictureRecorder::KeepThumbnail(const ScrollHistory& history, const ScreenBuffer& screen,
                                    const std::string& shown_file_name, const std::string& program_name) {
  if (++pictures_ > 1) {
    // A second file also discards the first one's thumbnail, so that WriteThumbnail has nothing to
    // write.
    thumbnail_.reset();
    Fail(shown_file_name, program_name, "no thumbnail: a thumbnail shows one file only");
    return;
  }
  // The thumbnail shows the top rows, which are the ones missing once the history has dropped any.
  if (history.Taken() > history.Size()) {
    Fail(shown_file_name, program_name, "no thumbnail: the top of the picture was not kept");
    return;
  }
  const PictureRows rows(history, screen, static_cast<size_t>(std::max(look_.PictureRows, 0)), look_.PictureColumns);
  const VgaFace& face = fonts_.ForRows(25, look_.CodePage);
  RenderPhase phase;
  phase.Ice = look_.Ice;
  IndexedPicture picture = PictureOfRows(rows, face, phase, look_);
  const int top_rows = static_cast<int>(std::min(rows.Count(), kThumbnailRows));
  // Cutting the height only leaves off lower lines: the fill function keeps the full height it was
  // made with, so the remaining lines are stretched as in the whole picture.
  picture.Height = std::min(picture.Height, StretchedLines(top_rows * face.Height, look_.LetterSpacing,
                                                           look_.LegacyAspect));
  // The thumbnail holds its own pixels, which lets it outlast the local rows that the picture
  // draws from.
  thumbnail_ = ThumbnailOf(picture, thumbnail_size_);
}

bool PictureRecorder::WriteThumbnail(const std::string& program_name) {
  // Returns without a message, since Fail has already reported any failure.
  if (failed_ || !thumbnail_) return false;
  std::string error;
  if (WritePngFile(output_, *thumbnail_, error)) return true;
  std::fprintf(stderr, "%s: cannot write %s: %s\n", program_name.c_str(), MessageName(output_).c_str(),
               error.c_str());
  failed_ = true;
  return false;
}

}  // namespace zarpo
