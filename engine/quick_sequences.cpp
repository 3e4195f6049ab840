#include "engine/quick_sequences.h"

#include <string_view>

#include "engine/sequence_parameters.h"

namespace zarpo {

namespace {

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

void QuickSequences::Prepare() {
  if (!entries_) entries_ = std::make_unique<Entry[]>(size_t{1} << kEntryBits);
}

void QuickSequences::Learn(Entry& entry, const uint8_t* bytes, int length, uint64_t low, uint64_t high) {
  entry.Low = low;
  entry.High = high;
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), static_cast<size_t>(length - 2));
  entry.Sequence = Decode(text, bytes[length - 1]);
  entry.Sequence.Length = static_cast<uint8_t>(length);
}

}  // namespace zarpo
