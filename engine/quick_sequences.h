#pragma once
// The common sequences of an unpaced display, read in one go: ESC "[", parameters of decimal digits
// and ";" only, and a final character that neither plays, pauses nor ends the display, all within 16
// bytes of the "[". What such a sequence does depends on its bytes alone, so each one is worked out
// once by the interpreter's own rules and kept, keyed by its bytes: after that, reading it costs a
// scan of 16 bytes at once and one look-up, whatever its parameters.

#include <cstdint>
#include <memory>

namespace zarpo {

struct QuickSequence {
  enum class Kind : uint8_t {
    NotQuick,       // read it by the full rules
    Rendition,      // m: the pen becomes (pen & Keep) | Set, as an attribute
    SaveCursor,     // s
    RestoreCursor,  // u
    MoveBy,         // A, B, C, D: Count rows or columns in the direction of RowStep, ColumnStep
    PositionAt,     // H, f: to (Column, Row) when both lie on the screen; Column 0 rings the bell
    ClearScreen,    // J with the parameter "2"
    ClearLine,      // K
    Nothing,        // h, l, R, n, and J with any other parameter
  };
  Kind What = Kind::NotQuick;
  uint8_t Length = 0;  // bytes from the "[" to the final character, both included
  uint8_t Keep = 0xFF, Set = 0;
  int8_t RowStep = 0, ColumnStep = 0;
  uint8_t Count = 0;
  uint8_t Row = 0, Column = 0;
  bool Bell = false;
};

class QuickSequences {
 public:
  // How many bytes after the "[" must be readable.
  static constexpr int kReadBytes = 16;

  // The sequence whose "[" is at bytes[0] (the ESC before it); bytes[0..kReadBytes) must be readable,
  // and the bytes after the block must not be digits or ";" (the block is followed by a 0).
  const QuickSequence& Find(const uint8_t* bytes);

 private:
  struct Entry {
    uint64_t Low = 0, High = 0;  // the sequence's bytes, zero after its final character
    QuickSequence Sequence;
  };
  static constexpr int kEntryBits = 12;

  std::unique_ptr<Entry[]> entries_;  // made on first use
};

}  // namespace zarpo
