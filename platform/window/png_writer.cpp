#include "platform/window/png_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/shared_library.h"
#include "platform/window/picture_libraries.h"
#include "platform/window/vga_palette.h"

namespace zarpo {

namespace {

constexpr size_t kWriteBytes = 64 * 1024;  // the encoded bytes are written in pieces this large

// What the encoder's callbacks share with the writer: the file, the bytes not written yet, and why
// the encoding stopped. libpng's failures (and the file's) leave the encoding by a jump back to
// Jump, over libpng's own frames.
struct PngOutput {
  std::jmp_buf Jump{};
  int Fd = -1;
  const FileWrite* WriteBytes = nullptr;
  std::vector<uint8_t> Pending;
  int WriteErrno = 0;      // the write that failed, 0 when libpng failed
  char Message[160] = "";  // libpng's complaint
  png_structp Encoder = nullptr;
  png_infop Info = nullptr;
};

// The library's accessors of the pointers that its callbacks get, resolved once, as a link would.
struct CallbackPointers {
  decltype(&png_get_io_ptr) Io = nullptr;
  decltype(&png_get_error_ptr) Error = nullptr;
};

const CallbackPointers& PngCallbackPointers() {
  static const CallbackPointers pointers = [] {
    CallbackPointers resolved;
    if (void* library = OpenSharedLibrary("libpng16.so.16")) {
      ResolveFunction(library, "png_get_io_ptr", resolved.Io);
      ResolveFunction(library, "png_get_error_ptr", resolved.Error);
    }
    return resolved;
  }();
  return pointers;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size, const FileWrite& write_bytes) {
  size_t done = 0;
  while (done < size) {
    const ssize_t written =
        write_bytes ? write_bytes(fd, bytes + done, size - done) : ::write(fd, bytes + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// Writes what is pending; false with WriteErrno set when the file takes it not.
bool FlushPending(PngOutput& output) {
  const bool written = WriteAll(output.Fd, output.Pending.data(), output.Pending.size(), *output.WriteBytes);
  if (!written) output.WriteErrno = errno;
  output.Pending.clear();
  return written;
}

void WriteEncoded(png_structp encoder, png_bytep data, size_t size) {
  auto* output = static_cast<PngOutput*>(PngCallbackPointers().Io(encoder));
  output->Pending.insert(output->Pending.end(), data, data + size);
  if (output->Pending.size() >= kWriteBytes && !FlushPending(*output)) std::longjmp(output->Jump, 1);
}

void FlushEncoded(png_structp) {}

[[noreturn]] void StopEncoding(png_structp encoder, png_const_charp message) {
  auto* output = static_cast<PngOutput*>(PngCallbackPointers().Error(encoder));
  std::snprintf(output->Message, sizeof output->Message, "%s", message);
  std::longjmp(output->Jump, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// How the lines that a picture fills are laid out: an index of the picture's palette a pixel,
// written 4 bits a pixel, or 8-bit red, green and blue.
enum class PixelKind { VgaIndex, Rgb };

size_t LineBytes(int width, PixelKind kind) {
  return static_cast<size_t>(width) * (kind == PixelKind::Rgb ? 3 : 1);
}

// Encodes the picture, a line at a time into line. Only objects without destructors live in this
// frame, as libpng's failures leave it by a jump.
bool EncodeLines(const PngFunctions& png, const IndexedPicture& picture, PixelKind kind, PngOutput& output,
                 uint8_t* line) {
  if (setjmp(output.Jump) != 0) return false;
  output.Encoder = png.CreateWriteStruct(PNG_LIBPNG_VER_STRING, &output, StopEncoding, IgnoreWarning);
  if (output.Encoder == nullptr) return false;
  output.Info = png.CreateInfoStruct(output.Encoder);
  if (output.Info == nullptr) return false;
  png.SetWriteFn(output.Encoder, &output, WriteEncoded, FlushEncoded);
  // libpng refuses pictures taller than a million lines unless told otherwise.
  png.SetUserLimits(output.Encoder, 0x7FFFFFFF, 0x7FFFFFFF);
  const bool indexed = kind == PixelKind::VgaIndex;
  png.SetIhdr(output.Encoder, output.Info, static_cast<png_uint_32>(picture.Width),
              static_cast<png_uint_32>(picture.Height), indexed ? 4 : 8,
              indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
              PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_color palette[kVgaPalette.size()];
    for (size_t i = 0; i < picture.Palette.size(); ++i) {
      palette[i] = png_color{picture.Palette[i].Red, picture.Palette[i].Green, picture.Palette[i].Blue};
    }
    png.SetPlte(output.Encoder, output.Info, palette, static_cast<int>(kVgaPalette.size()));
  }
  png.SetFilter(output.Encoder, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png.SetCompressionLevel(output.Encoder, 3);
  png.WriteInfo(output.Encoder, output.Info);
  if (indexed) png.SetPacking(output.Encoder);
  for (int y = 0; y < picture.Height; ++y) {
    picture.FillLine(y, line);
    png.WriteRow(output.Encoder, line);
  }
  png.WriteEnd(output.Encoder, output.Info);
  return true;
}

// Encodes the picture into the open file; false with the reason in error.
bool EncodePng(const IndexedPicture& picture, PixelKind kind, int fd, const FileWrite& write_bytes,
               std::string& error) {
  PngFunctions png;
  if (!png.Load(error)) return false;
  if (picture.Width <= 0 || picture.Height <= 0 || !picture.FillLine) {
    error = "a picture of " + std::to_string(picture.Width) + "x" + std::to_string(picture.Height) +
            " pixels cannot be written";
    return false;
  }
  PngOutput output;
  output.Fd = fd;
  output.WriteBytes = &write_bytes;
  output.Pending.reserve(kWriteBytes + 8192);
  std::vector<uint8_t> line(LineBytes(picture.Width, kind));
  bool encoded = EncodeLines(png, picture, kind, output, line.data());
  if (output.Encoder != nullptr) png.DestroyWriteStruct(&output.Encoder, output.Info != nullptr ? &output.Info : nullptr);
  encoded = encoded && FlushPending(output);
  if (!encoded) {
    if (output.WriteErrno != 0) error = std::strerror(output.WriteErrno);
    else error = output.Message[0] != 0 ? output.Message : "the PNG encoder failed";
  }
  return encoded;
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

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes the picture to a temporary file beside path and renames it into place.
bool WritePictureFile(const std::string& path, const IndexedPicture& picture, PixelKind kind, std::string& error,
                      const FileWrite& write_bytes) {
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    error = S_ISDIR(existing.st_mode) ? "it is a directory" : "it is not a regular file";
    return false;
  }
  std::string temporary = DirectoryOf(path) + "/." + BaseNameOf(path) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::string reason;
  bool written = EncodePng(picture, kind, fd, write_bytes, reason);
  int saved_errno = 0;
  if (written && fchmod(fd, NewFileMode()) != 0) {
    written = false;
    saved_errno = errno;
  }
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
    error = saved_errno != 0 ? std::strerror(saved_errno) : reason;
  }
  return written;
}

}  // namespace

IndexedPicture PictureOf(const IndexedImage& image) {
  IndexedPicture picture;
  picture.Width = image.Width;
  picture.Height = image.Height;
  picture.FillLine = [&image](int y, uint8_t* pixels) {
    std::memcpy(pixels, image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width),
                static_cast<size_t>(image.Width));
  };
  return picture;
}

bool WritePngFile(const std::string& path, const IndexedImage& image, std::string& error,
                  const FileWrite& write_bytes) {
  return WritePngFile(path, PictureOf(image), error, write_bytes);
}

bool WritePngFile(const std::string& path, const IndexedPicture& picture, std::string& error,
                  const FileWrite& write_bytes) {
  return WritePictureFile(path, picture, picture.TrueColour ? PixelKind::Rgb : PixelKind::VgaIndex, error,
                          write_bytes);
}

bool WritePngFile(const std::string& path, const RgbImage& image, std::string& error, const FileWrite& write_bytes) {
  IndexedPicture picture;
  picture.Width = image.Width;
  picture.Height = image.Height;
  picture.FillLine = [&image](int y, uint8_t* pixels) {
    const size_t line = LineBytes(image.Width, PixelKind::Rgb);
    std::memcpy(pixels, image.Pixels.data() + static_cast<size_t>(y) * line, line);
  };
  return WritePictureFile(path, picture, PixelKind::Rgb, error, write_bytes);
}

}  // namespace zarpo
