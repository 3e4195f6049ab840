#pragma once
// The bytes of a pack as libarchive reads them: a file on disk (read where asked, never all at once)
// or bytes in memory (a pack inside a pack), and a view over them made of pieces, so that a reader
// can be shown the pack with some of its bytes put in place of others (one member's entry of a ZIP
// directory instead of the whole directory). The view is read through libarchive's callbacks, and
// seeks: formats that keep a directory (ZIP, 7z) are read from it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <archive.h>

namespace zarpo {

class PackBytes {
 public:
  // The file at path (false when it cannot be opened or is no regular file), or bytes kept by the caller.
  bool OpenFile(const std::string& path);
  void UseMemory(const std::vector<uint8_t>& bytes);
  PackBytes() = default;
  ~PackBytes();
  PackBytes(const PackBytes&) = delete;
  PackBytes& operator=(const PackBytes&) = delete;

  uint64_t Size() const { return size_; }
  // count bytes at offset into destination; false when they are not all there.
  bool ReadAt(uint64_t offset, size_t count, uint8_t* destination) const;
  // The bytes in memory, for a pack held there (nullptr for a file).
  const uint8_t* Memory() const { return memory_; }

 private:
  int descriptor_ = -1;
  const uint8_t* memory_ = nullptr;
  uint64_t size_ = 0;
};

// A view of the pack: pieces one after the other, each a range of the pack or bytes of its own.
class PackView {
 public:
  explicit PackView(const PackBytes& bytes) : bytes_(bytes) {}
  // The whole pack as it is.
  void ShowWhole();
  void AddRange(uint64_t offset, uint64_t length);
  void AddBytes(std::string bytes);

  // Opens reader over the view (archive_read_open1 after the callbacks are set, through the
  // functions given); the view must outlive the reader's use.
  template <typename Library>
  int Open(const Library& library, struct archive* reader) {
    position_ = 0;
    library.SetCallbackData(reader, this);
    library.SetReadCallback(reader, &PackView::ReadCallback);
    library.SetSeekCallback(reader, &PackView::SeekCallback);
    library.SetSkipCallback(reader, &PackView::SkipCallback);
    return library.Open1(reader);
  }

 private:
  struct Piece {
    uint64_t Start = 0;  // in the view
    uint64_t Length = 0;
    uint64_t Offset = 0;  // in the pack, for a range
    std::string Own;      // the piece's own bytes, when it is no range
    bool IsRange = true;
  };

  static la_ssize_t ReadCallback(struct archive*, void* data, const void** buffer);
  static la_int64_t SeekCallback(struct archive*, void* data, la_int64_t offset, int whence);
  static la_int64_t SkipCallback(struct archive*, void* data, la_int64_t request);
  la_ssize_t Read(const void** buffer);
  uint64_t End() const { return pieces_.empty() ? 0 : pieces_.back().Start + pieces_.back().Length; }

  const PackBytes& bytes_;
  std::vector<Piece> pieces_;
  uint64_t position_ = 0;
  size_t chunk_ = 0;  // the next read's size from the file: small after a seek, growing while reads follow on
  std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace zarpo
