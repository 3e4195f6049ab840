#pragma once
// A PNG picture read back whole, as red, green and blue line after line, for the tests of what the
// programs draw.

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/window/png_writer.h"
#include "platform/vga_palette.h"

namespace zarpo {

inline std::optional<RgbImage> ReadRgbPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage result;
  result.Width = static_cast<int>(image.width);
  result.Height = static_cast<int>(image.height);
  result.Pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, result.Pixels.data(), 0, nullptr) == 0) return std::nullopt;
  return result;
}

// The pixel at x, y of a picture read so.
inline Rgb PixelAt(const RgbImage& image, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)) * 3;
  return Rgb{image.Pixels[at], image.Pixels[at + 1], image.Pixels[at + 2]};
}

}  // namespace zarpo
