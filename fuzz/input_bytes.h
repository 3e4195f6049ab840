#pragma once
// A fuzz input read from the front: bytes and little-endian numbers, zero once it has run out.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zarpo::fuzz {

class InputBytes {
 public:
  InputBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return at_ < size_ ? data_[at_++] : uint8_t{0}; }
  uint32_t Number32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<uint32_t>(Byte()) << shift;
    return value;
  }
  // At most count bytes: fewer when the input ends first.
  std::string Text(size_t count) {
    const size_t taken = count < Remaining() ? count : Remaining();
    std::string text(reinterpret_cast<const char*>(data_ + at_), taken);
    at_ += taken;
    return text;
  }
  size_t Remaining() const { return size_ - at_; }
  bool Empty() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace zarpo::fuzz
