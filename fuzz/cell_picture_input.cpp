// A cell picture reader on a whole file, then the viewer showing it: the record keeps the readers'
// bounds whatever the file says, and the display lays it onto the screen and closes.

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/formats/picture_reading.h"
#include "engine/viewer.h"
#include "fuzz/fuzz_inputs.h"
#include "platform/headless/headless.h"

namespace zarpo::fuzz {

namespace {

constexpr const char* kNames[] = {"art.ans", "art.bin", "art.xb", "art.adf", "art.idf", "art.tnd"};

void CheckPicture(const CellPictureRead& read, size_t input_bytes) {
  const CellPicture& picture = read.Picture;
  if (read.Refused()) {
    if (!picture.Cells.empty()) FailCheck("a refused picture kept cells");
    if (read.Refusal.find('\n') != std::string::npos) FailCheck("a refusal of more than one line");
    return;
  }
  if (picture.Width < 0 || picture.Width > kMaxPictureColumns) FailCheck("a width past the limit");
  if (picture.Cells.size() > kMaxPictureCells) FailCheck("more cells than are kept");
  if (!picture.Colours.empty() && picture.Colours.size() != picture.Cells.size()) {
    FailCheck("24-bit colours that are not one a cell");
  }
  if (picture.Font && (picture.Font->Height < 1 || picture.Font->Height > kMaxFontHeight ||
                       picture.Font->Bits.size() != static_cast<size_t>(picture.Font->Height * picture.Font->Glyphs))) {
    FailCheck("a font of the wrong shape");
  }
  if (picture.Width > 0 && picture.DeclaredHeight < picture.FilledRows()) FailCheck("a height short of the cells");
  // What is kept grows with what was read: a run may repeat a cell, never past 64 cells a byte (or
  // 65,535 a run of iCE Draw) and never past the cells a TundraDraw page can hold.
  if (picture.Cells.size() > 65535 * (input_bytes + 1) && picture.Cells.size() > 8u * 1024 * 1024) {
    FailCheck("cells out of proportion to the file");
  }
}

}  // namespace

void RunCellPictureInput(FileFormat format, const std::string& directory, const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckPicture(ReadCellPicture(format, bytes, std::nullopt), size);

  const auto index = static_cast<size_t>(format);
  if (index >= std::size(kNames)) return;
  const std::string name = kNames[index];
  std::ofstream(directory + name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
  HeadlessBackend backend;
  backend.SetLogTones(false);
  Platform platform(backend, backend);
  Viewer viewer(platform);
  viewer.SetUnreadableReport([](const std::string&, const std::string& reason) {
    if (reason.empty() || reason.find('\n') != std::string::npos) FailCheck("a report that is not one line");
  });
  viewer.ViewAnsiFile(directory, name, "", 0, 0, 0, true, false, true, false);
}

}  // namespace zarpo::fuzz
