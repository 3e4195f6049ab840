#pragma once
// Runs of ordinary bytes stored into the screen's cells 16 at a time: how many of the next 16 bytes
// are ordinary, and the cells written for them in the pen's attribute, the cells after the run left
// as they are.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/screen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarpo {

class GlyphRuns {
 public:
  static constexpr int kWidth = 16;
  static constexpr int kSpecialCount = 12;

  GlyphRuns() = default;
  // The bytes that are not ordinary (repeats allowed).
  explicit GlyphRuns(const std::array<uint8_t, kSpecialCount>& special) : special_(special) {
#if defined(__SSE2__)
    for (int i = 0; i < kSpecialCount; ++i) special_vectors_[i] = _mm_set1_epi8(static_cast<char>(special[i]));
#endif
  }

  // How many of bytes[0..kWidth) come before the first byte that is not ordinary.
  int LeadingGlyphs(const uint8_t* bytes) const {
#if defined(__SSE2__)
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i found = _mm_setzero_si128();
    for (const __m128i& special : special_vectors_) found = _mm_or_si128(found, _mm_cmpeq_epi8(chunk, special));
    const int mask = _mm_movemask_epi8(found);
    return mask == 0 ? kWidth : __builtin_ctz(static_cast<unsigned>(mask));
#else
    for (int n = 0; n < kWidth; ++n) {
      for (const uint8_t special : special_) {
        if (bytes[n] == special) return n;
      }
    }
    return kWidth;
#endif
  }

  // Writes cells[0..count) from bytes[0..count) in the attribute, count at most kWidth; cells[0..kWidth)
  // and bytes[0..kWidth) must be addressable.
  static void Store(Cell* cells, const uint8_t* bytes, int count, uint8_t attribute) {
#if defined(__SSE2__)
    static_assert(sizeof(Cell) == 2, "a cell is its character byte, then its attribute byte");
    const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i attributes = _mm_set1_epi8(static_cast<char>(attribute));
    const __m128i taken = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(count)),
                                         _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    Blend(cells, _mm_unpacklo_epi8(characters, attributes), _mm_unpacklo_epi8(taken, taken));
    Blend(cells + 8, _mm_unpackhi_epi8(characters, attributes), _mm_unpackhi_epi8(taken, taken));
#else
    for (int i = 0; i < count; ++i) cells[i] = Cell{bytes[i], attribute};
#endif
  }

  // Writes the cell into a row's cells from the column to the row's end (columns cells); row_cells[0]
  // is column 1. The same stores whatever the column, so that no branch depends on it.
  static void FillRowFrom(Cell* row_cells, int column, int columns, Cell cell) {
    int first = 0;
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi16(static_cast<short>(cell.Character | (cell.Attribute << 8)));
    const __m128i before = _mm_set1_epi16(static_cast<short>(column - 1));
    __m128i numbers = _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    for (; first + 8 <= columns; first += 8) {
      Blend(row_cells + first, pattern, _mm_cmpgt_epi16(numbers, before));
      numbers = _mm_add_epi16(numbers, _mm_set1_epi16(8));
    }
#endif
    for (int i = std::max(first, column - 1); i < columns; ++i) row_cells[i] = cell;
  }

 private:
#if defined(__SSE2__)
  static void Blend(Cell* cells, __m128i fresh, __m128i taken) {
    __m128i* const place = reinterpret_cast<__m128i*>(cells);
    const __m128i old = _mm_loadu_si128(place);
    _mm_storeu_si128(place, _mm_or_si128(_mm_and_si128(taken, fresh), _mm_andnot_si128(taken, old)));
  }
#endif

  std::array<uint8_t, kSpecialCount> special_{};
#if defined(__SSE2__)
  __m128i special_vectors_[kSpecialCount] = {};
#endif
};

}  // namespace zarpo
