#include "platform/window/png_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/window/picture_libraries.h"
#include "platform/window/vga_palette.h"

namespace zarpo {

namespace {

bool EncodePng(const IndexedImage& image, std::vector<uint8_t>& encoded, std::string& error) {
  PngFunctions png;
  if (!png.Load(error)) return false;
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  description.width = static_cast<png_uint_32>(image.Width);
  description.height = static_cast<png_uint_32>(image.Height);
  description.format = PNG_FORMAT_RGB_COLORMAP;
  description.flags = PNG_IMAGE_FLAG_FAST;
  description.colormap_entries = kVgaPalette.size();
  uint8_t colour_map[kVgaPalette.size() * 3];
  for (size_t i = 0; i < kVgaPalette.size(); ++i) {
    colour_map[i * 3] = kVgaPalette[i].Red;
    colour_map[i * 3 + 1] = kVgaPalette[i].Green;
    colour_map[i * 3 + 2] = kVgaPalette[i].Blue;
  }
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(description);
  encoded.resize(size);
  if (png.WriteToMemory(&description, encoded.data(), &size, 0, image.Pixels.data(), image.Width,
                                colour_map) == 0) {
    error = description.message;
    png.Free(&description);
    return false;
  }
  encoded.resize(size);
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes, const FileWrite& write_bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write_bytes ? write_bytes(fd, bytes.data() + done, bytes.size() - done)
                                        : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WritePngFile(const std::string& path, const IndexedImage& image, std::string& error,
                  const FileWrite& write_bytes) {
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    error = S_ISDIR(existing.st_mode) ? "it is a directory" : "it is not a regular file";
    return false;
  }
  std::vector<uint8_t> encoded;
  if (!EncodePng(image, encoded, error)) return false;

  std::string temporary = DirectoryOf(path) + "/." + BaseNameOf(path) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool written = WriteAll(fd, encoded, write_bytes) && fchmod(fd, NewFileMode()) == 0;
  int saved_errno = errno;
  if (close(fd) != 0 && written) {
    written = false;
    saved_errno = errno;
  }
  if (written && rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    saved_errno = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    error = std::strerror(saved_errno);
  }
  return written;
}

}  // namespace zarpo
