#pragma once
// Pictures of palette indices written as PNG files through libpng, so that no partial file is ever
// left: the picture goes to a temporary name in the same directory and is renamed into place, and only
// ever over a regular file.

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/window/screen_image.h"

namespace zarpo {

// How bytes reach the file (write(2) unless a test puts another in).
using FileWrite = std::function<ssize_t(int fd, const void* data, size_t size)>;

// Writes the image in the VGA palette. On failure returns false with the reason in error; the path is
// then as it was before.
bool WritePngFile(const std::string& path, const IndexedImage& image, std::string& error,
                  const FileWrite& write_bytes = {});

}  // namespace zarpo
