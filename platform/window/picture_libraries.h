#pragma once
// The functions of zlib (the gzipped fonts) and libpng (the PNG pictures), loaded when a window or a
// picture run first needs them, so that a run in the terminal never loads either library.

#include <png.h>
#include <zlib.h>

#include <string>

namespace zarpo {

struct ZlibFunctions {
  // Loads the library and the functions below; false with one line in error when one is missing.
  bool Load(std::string& error);

  decltype(&gzopen) Open = nullptr;
  decltype(&gzread) Read = nullptr;
  decltype(&gzerror) Error = nullptr;
  decltype(&gzclose) Close = nullptr;
};

struct PngFunctions {
  bool Load(std::string& error);

  decltype(&png_image_write_to_memory) WriteToMemory = nullptr;
  decltype(&png_image_free) Free = nullptr;
};

}  // namespace zarpo
