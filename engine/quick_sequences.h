#pragma once
// The common sequences of an unpaced display, read in one go: ESC "[", parameters of decimal digits
// and ";" only, and a final character that neither plays, pauses nor ends the display, all within 16
// bytes of the "[". What such a sequence does depends on its bytes alone, so each one is worked out
// once by the interpreter's own rules and kept, keyed by its bytes: after that, reading it costs a
// scan of 16 bytes at once and one look-up, whatever its parameters.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarpo {

// What a quick sequence does. A rendition makes the pen (pen & Keep) | Set, and the console takes it
// on. Every other one has the same effect on the cursor: the row becomes row * RowKeep + RowAdd and
// the column column * ColumnKeep + ColumnAdd, each kept on the screen, unless the row would be below
// the screen's last (StayBelowRow); the rest (bell, saving and restoring the cursor, clearing) is an
// Extra. Decoded once from the sequence's bytes by the interpreter's rules, it is carried out without
// asking which sequence it was.
struct QuickSequence {
  enum class Extra : uint8_t {
    None,
    SaveCursor,     // s
    RestoreCursor,  // u
    // The rarer extras, after the ones carried out without a branch.
    ClearLine,    // K
    Bell,         // H or f with column 0: the bell, and no move
    ClearScreen,  // J with the parameter "2"
    NotQuick,     // read it by the full rules
  };
  Extra Also = Extra::NotQuick;
  uint8_t Length = 0;  // bytes from the "[" to the final character, both included
  bool Rendition = false;
  uint8_t Keep = 0xFF, Set = 0;
  uint8_t RowKeep = 1, ColumnKeep = 1;  // 0 or 1
  int16_t RowAdd = 0, ColumnAdd = 0;
  uint8_t StayBelowRow = 0;  // no move when the screen has fewer rows than this
};

class QuickSequences {
 public:
  // How many bytes after the "[" must be readable.
  static constexpr int kReadBytes = 16;

  // Makes the table of sequences seen for a screen this wide; before the first Find.
  void Prepare(int columns);

  // The sequence whose "[" is at bytes[0] (the ESC before it); bytes[0..kReadBytes) must be readable,
  // and the bytes after the block must not be digits or ";" (the block is followed by a 0).
  const QuickSequence& Find(const uint8_t* bytes) {
    // The final character: the first byte after the "[" that is no parameter byte.
    const uint32_t others = ~ParameterBytes(bytes) & 0xFFFEu;
    if (bytes[0] != '[' || others == 0) return kNotQuick;
    const int length = __builtin_ctz(others) + 1;
    uint64_t words[2];
    std::memcpy(words, bytes, sizeof words);
    const uint64_t low = words[0] & kKeepLow[length];
    const uint64_t high = words[1] & kKeepHigh[length];
    Entry& entry = entries_[Slot(low, high)];
    if (entry.Low != low || entry.High != high) Learn(entry, bytes, length, low, high);
    return entry.Sequence;
  }

 private:
  struct Entry {
    uint64_t Low = 0, High = 0;  // the sequence's bytes, zero after its final character
    QuickSequence Sequence;
  };
  static constexpr int kEntryBits = 12;
  static constexpr QuickSequence kNotQuick{};

  // Bit i set: byte i of the 16 is a digit or ";".
  static uint32_t ParameterBytes(const uint8_t* bytes) {
#if defined(__SSE2__)
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // "0" to ";" are 0x30 to 0x3B, with ":" (0x3A) among them, which is no parameter byte.
    const __m128i offset = _mm_sub_epi8(chunk, _mm_set1_epi8(0x30));
    const __m128i in_range = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(0x0B)), offset);
    const __m128i colon = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(':'));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(colon, in_range)));
#else
    uint32_t mask = 0;
    for (int i = 0; i < kReadBytes; ++i) {
      if ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';') mask |= 1u << i;
    }
    return mask;
#endif
  }
  // The bytes of a sequence of each length kept, in the low and the high word of its 16.
  static constexpr auto kKeepLow = [] {
    std::array<uint64_t, kReadBytes + 1> keep{};
    for (int length = 1; length <= kReadBytes; ++length) keep[length] = length >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
    return keep;
  }();
  static constexpr auto kKeepHigh = [] {
    std::array<uint64_t, kReadBytes + 1> keep{};
    for (int length = 9; length <= kReadBytes; ++length) keep[length] = length >= 16 ? ~uint64_t{0} : (uint64_t{1} << (8 * (length - 8))) - 1;
    return keep;
  }();
  static size_t Slot(uint64_t low, uint64_t high) {
    const uint64_t mixed = (low ^ (high * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> (64 - kEntryBits));
  }
  // Works out a sequence not in its entry yet by the interpreter's rules, and keeps it there.
  void Learn(Entry& entry, const uint8_t* bytes, int length, uint64_t low, uint64_t high);

  std::unique_ptr<Entry[]> entries_;
  int columns_ = 0;
};

}  // namespace zarpo
