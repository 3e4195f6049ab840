#include "engine/quick_sequences.h"

#include <array>
#include <cstring>
#include <string_view>

#include "engine/sequence_parameters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarpo {

namespace {

// Bit i set: byte i of the 16 is a digit or ";".
uint32_t ParameterBytes(const uint8_t* bytes) {
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // "0" to ";" are 0x30 to 0x3B, with ":" (0x3A) among them, which is no parameter byte.
  const __m128i offset = _mm_sub_epi8(chunk, _mm_set1_epi8(0x30));
  const __m128i in_range = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(0x0B)), offset);
  const __m128i colon = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(':'));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(colon, in_range)));
#else
  uint32_t mask = 0;
  for (int i = 0; i < QuickSequences::kReadBytes; ++i) {
    if ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';') mask |= 1u << i;
  }
  return mask;
#endif
}

uint64_t LoadWord(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The low `count` bytes of a word kept, 0 to 8.
uint64_t KeepLowBytes(uint64_t word, int count) {
  return count >= 8 ? word : word & ((uint64_t{1} << (8 * count)) - 1);
}

size_t Slot(uint64_t low, uint64_t high, int bits) {
  const uint64_t mixed = low * 0x9E3779B97F4A7C15ull ^ (high + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(mixed >> (64 - bits));
}

QuickSequence Rendition(std::string_view text) {
  QuickSequence sequence;
  sequence.What = QuickSequence::Kind::Rendition;
  uint8_t keep = 0xFF, set = 0;
  ForEachRenditionItem(text, [&](int number) {
    if (number == 0) {
      keep = 0;
      set = 0x07;
    } else if (number == 1) {
      set |= 0x08;
    } else if (number == 5) {
      set |= 0x80;
    } else if (number >= 30 && number <= 37) {
      keep &= 0xF8;
      set = static_cast<uint8_t>((set & 0xF8) | kAnsiToPcColour[number - 30]);
    } else if (number >= 40 && number <= 47) {
      keep &= 0x8F;
      set = static_cast<uint8_t>((set & 0x8F) | (kAnsiToPcColour[number - 40] << 4));
    }
  });
  sequence.Keep = keep;
  sequence.Set = set;
  return sequence;
}

QuickSequence MoveBy(std::string_view text, int row_step, int column_step) {
  QuickSequence sequence;
  sequence.What = QuickSequence::Kind::MoveBy;
  sequence.RowStep = static_cast<int8_t>(row_step);
  sequence.ColumnStep = static_cast<int8_t>(column_step);
  sequence.Count = static_cast<uint8_t>(ParameterNumber(text, 1));
  return sequence;
}

QuickSequence PositionAt(std::string_view text) {
  QuickSequence sequence;
  sequence.What = QuickSequence::Kind::PositionAt;
  const size_t separator = text.find(';');
  if (separator == std::string_view::npos) {
    sequence.Column = 1;
    sequence.Row = static_cast<uint8_t>(ParameterNumber(text, 1));
    return sequence;
  }
  const int row = ParameterNumber(text.substr(0, separator), 0);
  sequence.Column = static_cast<uint8_t>(ParameterNumber(text.substr(separator + 1), 0));
  sequence.Bell = sequence.Column == 0;
  sequence.Row = static_cast<uint8_t>(row == 0 ? 1 : row);
  return sequence;
}

QuickSequence Simple(QuickSequence::Kind what) {
  QuickSequence sequence;
  sequence.What = what;
  return sequence;
}

// What the interpreter does with ESC "[" text final, for the final characters read here.
QuickSequence Decode(std::string_view text, uint8_t final_character) {
  using Kind = QuickSequence::Kind;
  switch (final_character) {
    case 'm':
      return Rendition(text);
    case 's':
      return Simple(Kind::SaveCursor);
    case 'u':
      return Simple(Kind::RestoreCursor);
    case 'A':
      return MoveBy(text, -1, 0);
    case 'B':
      return MoveBy(text, 1, 0);
    case 'C':
      return MoveBy(text, 0, 1);
    case 'D':
      return MoveBy(text, 0, -1);
    case 'H':
    case 'f':
      return PositionAt(text);
    case 'J':
      return Simple(text == "2" ? Kind::ClearScreen : Kind::Nothing);
    case 'K':
      return Simple(Kind::ClearLine);
    case 'h':
    case 'l':
    case 'R':
    case 'n':
      return Simple(Kind::Nothing);
    default:  // music, the speaker's sequence, the breaking bytes, and everything not a final
      return Simple(Kind::NotQuick);
  }
}

}  // namespace

const QuickSequence& QuickSequences::Find(const uint8_t* bytes) {
  static constexpr QuickSequence kNotQuick{};
  // The final character: the first byte after the "[" that is no parameter byte.
  const uint32_t others = ~ParameterBytes(bytes) & 0xFFFEu;
  if (bytes[0] != '[' || others == 0) return kNotQuick;
  const int final_index = __builtin_ctz(others);
  const int length = final_index + 1;
  const uint64_t low = KeepLowBytes(LoadWord(bytes), length);
  const uint64_t high = length > 8 ? KeepLowBytes(LoadWord(bytes + 8), length - 8) : 0;

  if (!entries_) entries_ = std::make_unique<Entry[]>(size_t{1} << kEntryBits);
  Entry& entry = entries_[Slot(low, high, kEntryBits)];
  if (entry.Low != low || entry.High != high) {
    entry.Low = low;
    entry.High = high;
    const std::string_view text(reinterpret_cast<const char*>(bytes + 1), static_cast<size_t>(final_index - 1));
    entry.Sequence = Decode(text, bytes[final_index]);
    entry.Sequence.Length = static_cast<uint8_t>(length);
  }
  return entry.Sequence;
}

}  // namespace zarpo
