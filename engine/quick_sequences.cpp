#include "engine/quick_sequences.h"

#include <string_view>

#include "engine/sequence_parameters.h"
#include "platform/screen.h"

namespace zarpo {

namespace {

using Extra = QuickSequence::Extra;

QuickSequence Only(Extra also) {
  QuickSequence sequence;
  sequence.Also = also;
  return sequence;
}

QuickSequence Rendition(std::string_view text) {
  QuickSequence sequence = Only(Extra::None);
  sequence.Rendition = true;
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

// A, B, C, D: up and left stop at 1, down at the bottom row, right at column 80, however far.
QuickSequence MoveBy(std::string_view text, int row_step, int column_step) {
  QuickSequence sequence = Only(Extra::None);
  const int count = ParameterNumber(text, 1);
  sequence.RowAdd = static_cast<int16_t>(row_step * count);
  sequence.ColumnAdd = static_cast<int16_t>(column_step * count);
  return sequence;
}

// H, f: to a place on the screen, or nowhere.
QuickSequence PositionAt(std::string_view text, int columns) {
  int row = 0, column = 0;
  const size_t separator = text.find(';');
  if (separator == std::string_view::npos) {
    column = 1;
    row = ParameterNumber(text, 1);
  } else {
    row = ParameterNumber(text.substr(0, separator), 0);
    column = ParameterNumber(text.substr(separator + 1), 0);
    if (column == 0) return Only(Extra::Bell);
    if (row == 0) row = 1;
  }
  QuickSequence sequence = Only(Extra::None);
  if (row < 1 || column < 1 || column > columns) return sequence;  // beside the screen: no move
  sequence.RowKeep = 0;
  sequence.ColumnKeep = 0;
  sequence.RowAdd = static_cast<int16_t>(row);
  sequence.ColumnAdd = static_cast<int16_t>(column);
  sequence.StayBelowRow = static_cast<uint8_t>(row);
  return sequence;
}

// What the interpreter does with ESC "[" text final, for the final characters read here.
QuickSequence Decode(std::string_view text, uint8_t final_character, int columns) {
  switch (final_character) {
    case 'm':
      return Rendition(text);
    case 's':
      return Only(Extra::SaveCursor);
    case 'u':
      return Only(Extra::RestoreCursor);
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
      return PositionAt(text, columns);
    case 'J':
      return Only(text == "2" ? Extra::ClearScreen : Extra::None);
    case 'K':
      return Only(Extra::ClearLine);
    case 'h':
    case 'l':
    case 'R':
    case 'n':
      return Only(Extra::None);  // modes, reports and requests are read and dropped
    default:  // music, the speaker's sequence, the breaking bytes, and everything not a final
      return Only(Extra::NotQuick);
  }
}

}  // namespace

void QuickSequences::Prepare(int columns) {
  // A position beside the screen is no move: what a sequence does depends on the screen's width too.
  if (entries_ && columns == columns_) return;
  entries_ = std::make_unique<Entry[]>(size_t{1} << kEntryBits);
  columns_ = columns;
}

void QuickSequences::Learn(Entry& entry, const uint8_t* bytes, int length, uint64_t low, uint64_t high) {
  entry.Low = low;
  entry.High = high;
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), static_cast<size_t>(length - 2));
  entry.Sequence = Decode(text, bytes[length - 1], columns_);
  entry.Sequence.Length = static_cast<uint8_t>(length);
}

}  // namespace zarpo
