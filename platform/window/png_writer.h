#pragma once
// Pictures of palette indices written as PNG files through libpng, a pixel line at a time as they are
// encoded, so that a picture is never held as pixels, and so that no partial file is ever left: the
// picture goes to a temporary name in the same directory and is renamed into place, and only ever over
// a regular file. Small pictures in true colour (thumbnails) are written the same way.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/screen_image.h"

namespace zarpo {

// A picture given line by line: FillLine(y, pixels) writes the Width palette indices of pixel line y
// (0 at the top) into pixels. The lines are asked for once each, from the top down.
struct IndexedPicture {
  int Width = 0;
  int Height = 0;
  std::function<void(int y, uint8_t* pixels)> FillLine;
  Palette16 Palette = kVgaPalette;  // the colours of the 16 indices
  bool TrueColour = false;          // FillLine writes Width RGB pixels (3 bytes each) instead of indices
};

// The lines of an image held in memory.
IndexedPicture PictureOf(const IndexedImage& image);

// A picture in true colour, held in memory: Width x Height pixels of red, green and blue, line by line
// from the top.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
};

// How bytes reach the file (write(2) unless a test puts another in).
using FileWrite = std::function<ssize_t(int fd, const void* data, size_t size)>;

// Writes the picture in its palette (4 bits a pixel), or as RGB pixels. On failure returns false with the reason in error; the path
// is then as it was before.
bool WritePngFile(const std::string& path, const IndexedPicture& picture, std::string& error,
                  const FileWrite& write_bytes = {});
bool WritePngFile(const std::string& path, const IndexedImage& image, std::string& error,
                  const FileWrite& write_bytes = {});
// The same for a picture in true colour, written as an 8-bit RGB PNG.
bool WritePngFile(const std::string& path, const RgbImage& image, std::string& error,
                  const FileWrite& write_bytes = {});

}  // namespace zarpo
