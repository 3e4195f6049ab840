// Without pacing, everything that steps would only write or carry out on the screen is done in one
// pass over the block, with the cursor and the pen held in locals: ordinary bytes are stored straight
// into the cells, the console's four control bytes are written as they come, and the common
// sequences are looked up (QuickSequences) and carried out. A byte that needs a step of its own (a
// page mark, a substitute, a form feed, the end-of-text mark, music, every other sequence) is left
// after Position for InterpretStep, which reads it by the full rules. What this pass does is what
// those steps would do: the viewer's differential fuzz target holds the two against each other.

#include <algorithm>

#include "engine/glyph_runs.h"
#include "engine/sequence_parameters.h"
#include "engine/viewer.h"

namespace zarpo {

namespace {

constexpr int kShortRun = 4;  // glyphs stored one by one before a run is taken 16 at a time

// An ESC whose sequence, as far as the block goes, is "[" and parameter bytes: it runs on past the
// block.
bool RunsPastBlock(const uint8_t* escape, const uint8_t* end) {
  if (end - escape > QuickSequences::kReadBytes) return false;
  for (const uint8_t* next = escape + 1; next < end; ++next) {
    const bool parameter = (*next >= '0' && *next <= '9') || *next == ';' || (*next == '[' && next == escape + 1);
    if (!parameter) return false;
  }
  return true;
}

}  // namespace

// Bytes that a step would only write to the console: everything but the page mark, the ESC and its
// substitutes, the form feed and the end-of-text mark.
void Viewer::ClassifyBytes() {
  constexpr std::array<uint8_t, 4> kControls = {7, 8, 10, 13};
  constexpr std::array<uint8_t, 7> kNeedSteps = {5, 12, 26, kEscape, 249, 250, 96};
  byte_class_.fill(ByteClass::Glyph);
  for (const uint8_t control : kControls) byte_class_[control] = ByteClass::ConsoleControl;
  for (const uint8_t special : kNeedSteps) byte_class_[special] = ByteClass::NeedsStep;
  byte_class_[state_.EscTranslate] = ByteClass::NeedsStep;
  std::array<uint8_t, GlyphRuns::kSpecialCount> not_ordinary{};
  std::copy(kControls.begin(), kControls.end(), not_ordinary.begin());
  std::copy(kNeedSteps.begin(), kNeedSteps.end(), not_ordinary.begin() + kControls.size());
  not_ordinary.back() = state_.EscTranslate;
  static_assert(kControls.size() + kNeedSteps.size() + 1 == GlyphRuns::kSpecialCount);
  glyph_runs_ = GlyphRuns(not_ordinary);
  // The bytes that end a music text: Ctrl-N, ESC and its substitutes, the end-of-text mark.
  ends_music_.fill(false);
  for (const uint8_t ending : {14, int{kEscape}, 26, 249, 250, 96}) ends_music_[ending] = true;
  ends_music_[state_.EscTranslate] = true;
  quick_sequences_.Prepare(platform_.ScreenColumns());
}

// What reading the sequence of the ESC at `escape` does when it runs on past the block: the file is
// read again from the ESC, which becomes the block's first byte. False where the sequence is left to
// a step: the file ends inside it, or it cannot be read at all (a whole block without a final).
bool Viewer::RefillForSequence(const uint8_t* escape) {
  DisplayState& s = state_;
  const int index = static_cast<int>(escape - &s.BlockBuffer[0]);
  if (FileAtEnd() || (index == 1 && s.BlockCount == kBlockBytes)) return false;
  if (!RefillAt(index)) return false;
  s.Position = 0;
  return true;
}

void Viewer::WriteOrdinaryRun() {
  while (WriteOrdinaryBytes()) {
  }
}

// One pass to the end of the block or the first byte that needs a step; true when the block was read
// again from a sequence that ran on past it, so that another pass goes on. The usual width is a
// constant of its own pass, so that the rows' arithmetic is as quick as it can be.
bool Viewer::WriteOrdinaryBytes() {
  if (platform_.Screen().Columns() == kScreenColumns) return WriteOrdinaryBytesOf<kScreenColumns>();
  return WriteOrdinaryBytesOf<0>();
}

template <int kFixedColumns>
bool Viewer::WriteOrdinaryBytesOf() {
  DisplayState& s = state_;
  ScreenBuffer& screen = platform_.Screen();
  const int rows = screen.Rows();
  const int columns = kFixedColumns > 0 ? kFixedColumns : screen.Columns();
  // The display's window is the whole screen; in any other the steps do it all.
  if (platform_.WindowLeft() != 1 || platform_.WindowTop() != 1 || platform_.WindowRight() != columns ||
      platform_.WindowBottom() != rows) {
    return false;
  }
  CursorState& cursor = screen.Cursor();
  Cell* const cells = screen.Cells().data();
  const Cell* const cells_end = cells + screen.Cells().size();
  const ByteClass* const classes = byte_class_.data();
  int column = cursor.Column;
  int row = cursor.Row;
  Cell* row_cells = cells + (row - 1) * columns - 1;  // indexed by column
  uint8_t pen = Pen{s.PenForeground, s.PenBackground, s.PenBold, s.PenBlink}.Attribute();
  uint8_t attribute = platform_.TextAttribute();  // what the console writes in
  int saved_column = s.SavedColumn;
  int saved_row = s.SavedRow;
  bool saved_on_screen = saved_column >= 1 && saved_column <= columns && saved_row >= 1 && saved_row <= rows;
  const auto hand_over = [&] {
    cursor.Column = column;
    cursor.Row = row;
    platform_.SetTextAttribute(attribute);
  };
  const auto take_back = [&] {
    column = cursor.Column;
    row = cursor.Row;
    row_cells = cells + (row - 1) * columns - 1;
    attribute = platform_.TextAttribute();
  };
  const uint8_t* const start = &s.BlockBuffer[static_cast<size_t>(s.Position) + 1];
  const uint8_t* const end = &s.BlockBuffer[static_cast<size_t>(s.BlockCount) + 1];
  const uint8_t* next = start;
  // Position, the cursor and the pen as the steps would have left them.
  const auto write_back = [&] {
    if (next == start) return;
    s.Position += static_cast<int>(next - start);
    s.SavedColumn = static_cast<uint16_t>(saved_column);
    s.SavedRow = static_cast<uint8_t>(saved_row);
    hand_over();
    const Pen taken = Pen::OfAttribute(pen);
    s.PenForeground = taken.Foreground;
    s.PenBackground = taken.Background;
    s.PenBold = taken.Bold;
    s.PenBlink = taken.Blink;
    screen.Touch();
  };

  while (next < end) {
    const uint8_t byte = *next;
    const ByteClass kind = classes[byte];
    if (kind == ByteClass::Glyph) {
      row_cells[column] = Cell{byte, attribute};
      ++next;
      // A short run goes byte by byte; a longer one 16 bytes at a time, to the end of the block or the
      // row at most.
      if (column < columns && next < end && classes[*next] == ByteClass::Glyph) {
        int short_run = 1;
        do {
          row_cells[++column] = Cell{*next++, attribute};
        } while (++short_run < kShortRun && column < columns && next < end && classes[*next] == ByteClass::Glyph);
        while (column < columns && next < end && classes[*next] == ByteClass::Glyph &&
               row_cells + column + 1 + GlyphRuns::kWidth <= cells_end) {
          const int count =
              std::min({glyph_runs_.LeadingGlyphs(next), columns - column, static_cast<int>(end - next)});
          GlyphRuns::Store(row_cells + column + 1, next, count, attribute);
          next += count;
          column += count;
          if (count < GlyphRuns::kWidth) break;
        }
      }
      if (++column > columns) {
        // On to the next row, scrolling at the bottom as the console does.
        column = 1;
        hand_over();
        platform_.ConsoleWrite(10);
        take_back();
      }
      continue;
    }
    if (kind == ByteClass::ConsoleControl) {
      hand_over();
      WriteConsoleByte(byte);
      take_back();
      ++next;
      continue;
    }
    if (byte != kEscape) break;
    const QuickSequence& sequence = quick_sequences_.Find(next + 1);
    if (sequence.Rendition) {
      // The commonest sequence by far, and the simplest: it only changes the pen.
      pen = static_cast<uint8_t>((pen & sequence.Keep) | sequence.Set);
      attribute = pen;
      next += 1 + sequence.Length;
      continue;
    }
    using Extra = QuickSequence::Extra;
    if (sequence.Also > Extra::RestoreCursor) {
      switch (sequence.Also) {
        case Extra::NotQuick:
          if (RunsPastBlock(next, end)) {
            write_back();
            // The block now starts with this ESC, and the pass goes on over it.
            return RefillForSequence(next);
          }
          write_back();  // a step reads it
          return false;
        case Extra::Bell:
          platform_.ConsoleWrite(7);
          break;
        case Extra::ClearLine:
          GlyphRuns::FillRowFrom(row_cells + 1, column, columns, Cell{' ', attribute});
          break;
        case Extra::ClearScreen:
          hand_over();
          platform_.ClearWindow();
          take_back();
          break;
        default:
          break;
      }
    }
    // Saving and restoring the cursor without a branch (masks of all ones or none): a restore goes
    // where the save was, when that lies on the screen, as a saved cursor always does.
    const int save = -static_cast<int>(sequence.Also == Extra::SaveCursor);
    saved_column += (column - saved_column) & save;
    saved_row += (row - saved_row) & save;
    saved_on_screen |= save != 0;
    const int restore = -static_cast<int>((sequence.Also == Extra::RestoreCursor) & saved_on_screen);
    column += (saved_column - column) & restore;
    row += (saved_row - row) & restore;
    const int moved_row = std::clamp(row * sequence.RowKeep + sequence.RowAdd, 1, rows);
    const int moved_column = std::clamp(column * sequence.ColumnKeep + sequence.ColumnAdd, 1, columns);
    const bool stay = sequence.StayBelowRow > rows;
    row = stay ? row : moved_row;
    column = stay ? column : moved_column;
    row_cells = cells + (row - 1) * columns - 1;
    next += 1 + sequence.Length;
  }
  write_back();
  return false;
}

}  // namespace zarpo
