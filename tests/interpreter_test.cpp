// The escape interpreter: bytes in, cells and cursor out. Every case also runs with the sequence
// placed across a block boundary, where the interpreter must re-read the file from the ESC.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace zarpo {
namespace {

// Feeds short byte strings to a new engine and compares what they leave behind with a table of
// expected results. Cases() builds that table, the instantiation at the end turns each entry into
// one test per TEST_P body, and both bodies hand the finished rig to ExpectScreen. No rig is
// shared between runs, so pen, saved cursor and bell count cannot leak from one input into the
// next. Columns and rows count from 1, so the home position is 1,1.
struct CellCheck {
  int Column, Row;
  char Character;
  int Attribute;  // -1: any
};

// Cells lists only the places worth checking; the rest of the screen goes unchecked. Bells is
// compared in every case, so an entry that leaves it out demands silence.
struct InterpreterCase {
  const char* Name;
  std::string Input;
  int Column, Row;  // cursor afterwards
  std::vector<CellCheck> Cells;
  int Bells = 0;
};

// A std::string rather than a literal, so that E + "[..." joins text; two bare literals cannot be
// added.
const std::string E = "\x1b";

// Attributes are VGA bytes: foreground in the low four bits, background times 16, blink 128. Bold
// yellow on blue is thus 6 + 8 + 16 = 30. Inputs that hold a NUL need the std::string constructor
// with a length, since a plain literal would end at the first NUL.
std::vector<InterpreterCase> Cases() {
  // Numbers wrap at 256 but sums do not: 286 acts as 30 (black foreground) and a move right by 300
  // as 44, ending in column 45, while 10 + 250 = 260 is clamped to 80 instead of wrapping to 4.
  // Eighty characters already move the cursor to row 2, so the CR LF after them leads to row 3.
  return {
      {"PlainText", "AB", 3, 1, {{1, 1, 'A', 7}, {2, 1, 'B', 7}}},
      {"ClearScreenInBackground", E + "[44mXY" + E + "[2J", 1, 1, {{1, 1, ' ', 0x17}, {80, 25, ' ', 0x17}}},
      {"EraseOtherParametersDoNothing", "XY" + E + "[J" + E + "[0J" + E + "[02J", 3, 1, {{1, 1, 'X', 7}}},
      {"BoldYellowOnBlue", E + "[1;33;44mA", 2, 1, {{1, 1, 'A', 14 + 16}}},
      {"BlinkingRed", E + "[5;31mA", 2, 1, {{1, 1, 'A', 4 + 128}}},
      {"ResetForms", E + "[1;31mA" + E + "[mB" + E + "[1;31m" + E + "[0mC" + E + "[1;31m" + E + "[;mD" +
                          E + "[1;31m" + E + "[1;mF",
       6, 1, {{1, 1, 'A', 12}, {2, 1, 'B', 7}, {3, 1, 'C', 7}, {4, 1, 'D', 7}, {5, 1, 'F', 7}}},
      {"ReverseChangesNothing", E + "[32m" + E + "[7mA", 2, 1, {{1, 1, 'A', 2}}},
      {"NumbersKeepLowByte", E + "[37;44m" + E + "[286mA", 2, 1, {{1, 1, 'A', 0x10}}},
      {"CursorPosition", E + "[10;20H@", 21, 10, {{20, 10, '@', 7}}},
      {"CursorHomeForms", "XYZ" + E + "[H@", 2, 1, {{1, 1, '@', 7}}},
      {"RowOnly", E + "[5H@", 2, 5, {{1, 5, '@', 7}}},
      {"ColumnOnly", E + "[;5H@", 6, 1, {{5, 1, '@', 7}}},
      {"EmptyColumnRingsAndStays", "AB" + E + "[5;H@", 4, 1, {{3, 1, '@', 7}}, 1},
      {"RowBeyondScreenStays", "AB" + E + "[30;1H@", 4, 1, {{3, 1, '@', 7}}},
      {"FPositions", E + "[3;4f@", 5, 3, {{4, 3, '@', 7}}},
      {"UpDefaultsToOne", E + "[5;5H" + E + "[A@", 6, 4, {}},
      {"UpZeroMovesNothing", E + "[5;5H" + E + "[0A@", 6, 5, {}},
      {"UpClampsAtTop", E + "[4;5H" + E + "[9A@", 6, 1, {}},
      {"RightClampsAt80", E + "[99C", 80, 1, {}},
      {"DownClampsAtBottom", E + "[99B", 1, 25, {}},
      {"RightSumIsNotCut", E + "[1;10H" + E + "[250C", 80, 1, {}},
      {"RightCountModulo256", E + "[300C", 45, 1, {}},
      {"LeftClamps", E + "[1;10H" + E + "[20D", 1, 1, {}},
      {"LeftMoves", E + "[1;10H" + E + "[3D", 7, 1, {}},
      {"RestoreWithoutSaveGoesHome", "ABC" + E + "[u@", 2, 1, {{1, 1, '@', 7}}},
      {"SaveAndRestore", E + "[3;7H" + E + "[s" + E + "[10;10H" + E + "[u@", 8, 3, {{7, 3, '@', 7}}},
      {"EraseToLineEnd", "ABCDE" + E + "[1;3H" + E + "[41m" + E + "[K", 3, 1,
       {{2, 1, 'B', 7}, {3, 1, ' ', 0x47}, {80, 1, ' ', 0x47}}},
      {"FullLineThenCrLfLeavesEmptyLine", std::string(80, 'x') + "\r\n@", 2, 3, {{1, 3, '@', 7}}},
      {"ControlCodesAreGlyphs", std::string("\t\x00\x05\x01", 4), 5, 1,
       {{1, 1, '\t', 7}, {2, 1, '\0', 7}, {3, 1, '\x05', 7}, {4, 1, '\x01', 7}}},
      {"FormFeedClears", "ABC\x0c@", 2, 1, {{1, 1, '@', 7}, {2, 1, ' ', 7}}},
      {"BackspaceMovesLeftWithoutErasing", "AB\x08@", 3, 1, {{1, 1, 'A', 7}, {2, 1, '@', 7}}},
      {"BellRings", "A\x07" "B", 3, 1, {{2, 1, 'B', 7}}, 1},
      {"GraveSubstitute", "`[1;32mA`B", 4, 1, {{1, 1, 'A', 10}, {2, 1, '`', 10}, {3, 1, 'B', 10}}},
      {"Byte249And250Substitutes", "\xf9[32mA\xfa[1mB\xf9x", 5, 1, {{1, 1, 'A', 2}, {2, 1, 'B', 10}, {3, 1, '\xf9', 10}}},
      {"NulIsSubstituteByDefault", std::string("\0[34mA\0B", 8), 4, 1,
       {{1, 1, 'A', 1}, {2, 1, '\0', 1}, {3, 1, 'B', 1}}},
      {"SmallJRunsOnToNextFinal", E + "[2jXYZ" + E + "[1;1H", 1, 1, {{1, 1, ' ', 7}}},
      {"ModesReportsAndRequestsDoNothing", E + "[=7h" + E + "[?7l" + E + "[6n" + E + "[1;2RAB", 3, 1, {{1, 1, 'A', 7}}},
      {"CrBreaksSequenceAndIsLost", "ABC" + E + "[12\r\n@", 5, 2, {{3, 1, 'C', 7}, {4, 2, '@', 7}}},
      {"UnfinishedSequenceAtEndDropped", "AB" + E + "[0", 3, 1, {{3, 1, ' ', 7}}},
      {"CtrlZEndsDisplay", "AB\x1a" "CD", 3, 1, {{3, 1, ' ', 7}}},
      {"CtrlZInsideSequenceEndsDisplay", "AB" + E + "[1\x1a" "CD", 3, 1, {{3, 1, ' ', 7}}},
      {"MusicIsHidden", E + "[MFT120L8CDE\x0e" "A", 2, 1, {{1, 1, 'A', 7}}},
      {"MusicEndedByEscStartsSequence", E + "[MCDE" + E + "[32mA", 2, 1, {{1, 1, 'A', 2}}},
      {"MusicEndedBySubstitute", E + "[MCDE`[32mA", 2, 1, {{1, 1, 'A', 2}}},
      {"LoneSubstituteEndingMusicIsConsumed", E + "[MCDE`A", 2, 1, {{1, 1, 'A', 7}}},
      {"BottomRightScrolls", E + "[25;80HX", 1, 25, {{80, 24, 'X', 7}}},
  };
}

class InterpreterTest : public ::testing::TestWithParam<InterpreterCase> {};

void ExpectScreen(const EngineRig& rig, const InterpreterCase& c, const std::string& where) {
  EXPECT_EQ(rig.Column(), c.Column) << where;
  EXPECT_EQ(rig.CursorRow(), c.Row) << where;
  for (const CellCheck& check : c.Cells) {
    const Cell& cell = rig.At(check.Column, check.Row);
    // Where char is signed, '\xf9' is negative; the cast turns it into 249, the value the cell
    // holds.
    EXPECT_EQ(cell.Character, static_cast<uint8_t>(check.Character))
        << where << " cell " << check.Column << "," << check.Row;
    if (check.Attribute >= 0) {
      EXPECT_EQ(cell.Attribute, check.Attribute) << where << " cell " << check.Column << "," << check.Row;
    }
  }
  EXPECT_EQ(static_cast<int>(rig.backend.BellTimesUs().size()), c.Bells) << where;
}

TEST_P(InterpreterTest, WithinOneBlock) {
  EngineRig rig;
  rig.Interpret(GetParam().Input);
  ExpectScreen(rig, GetParam(), "in one block");
}

// The same bytes placed so that every possible split falls on the block boundary: a prefix of
// ordinary text that the form feed-free home sequence then wipes out.
TEST_P(InterpreterTest, AcrossBlockBoundary) {
  const InterpreterCase& c = GetParam();
  // Split is the number of input bytes left in the first block, so both sides of the boundary get
  // at least one. The cap of 40 limits the runs for long inputs and keeps the subtraction below
  // from going under zero.
  for (size_t split = 1; split < c.Input.size() && split < 40; ++split) {
    // Filler that ends exactly split bytes before the end of the first block, then puts the cursor
    // home and the pen back, so the case starts from the same state.
    const std::string reset = E + "[0m" + E + "[2J";
    // The reset takes 8 bytes. For split 3 the filler is 245, the case starts at offset 253, and
    // its fourth byte is the first of the next block.
    const size_t filler = 256 - split - reset.size();
    EngineRig rig;
    rig.Interpret(std::string(filler, '.') + reset + c.Input);
    ExpectScreen(rig, c, "split " + std::to_string(split));
  }
}

// The generator's result becomes part of the test name, so each Name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, InterpreterTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zarpo
