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

// libpng's writer, a row at a time.
struct PngFunctions {
  bool Load(std::string& error);

  decltype(&png_create_write_struct) CreateWriteStruct = nullptr;
  decltype(&png_create_info_struct) CreateInfoStruct = nullptr;
  decltype(&png_destroy_write_struct) DestroyWriteStruct = nullptr;
  decltype(&png_set_longjmp_fn) SetLongjmpFn = nullptr;
  decltype(&png_set_write_fn) SetWriteFn = nullptr;
  decltype(&png_get_io_ptr) GetIoPtr = nullptr;
  decltype(&png_error) Error = nullptr;
  decltype(&png_set_user_limits) SetUserLimits = nullptr;
  decltype(&png_set_IHDR) SetIhdr = nullptr;
  decltype(&png_set_PLTE) SetPlte = nullptr;
  decltype(&png_set_filter) SetFilter = nullptr;
  decltype(&png_set_compression_level) SetCompressionLevel = nullptr;
  decltype(&png_set_packing) SetPacking = nullptr;
  decltype(&png_write_info) WriteInfo = nullptr;
  decltype(&png_write_row) WriteRow = nullptr;
  decltype(&png_write_end) WriteEnd = nullptr;
};

}  // namespace zarpo
