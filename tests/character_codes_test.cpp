// PCBoard's @ codes and Avatar/0's control codes through the viewer: what each does on the screen,
// that each whole code is one pacing step, that the escape language still works beside them, and
// that a code cut by a block's end or the file's end reads as one inside a block. Pictures of cells
// through the same display: their pacing, scrolling, keys, and the slide show.

#include <gtest/gtest.h>

#include <algorithm>

#include "programs/show/slide_show.h"
#include "sauce_bytes.h"
#include "test_support.h"

namespace zarpo {
namespace {

struct CodesRig : EngineRig {
  // Shows bytes as a file of that name (its extension tells the format), without the closing.
  void Show(const std::string& name, std::string_view bytes, const ViewOptions& options = {}) {
    ViewerTestAccess::ShowWithoutClosing(viewer, dir.Write(name, bytes), options);
  }
};

TEST(PcBoardCodes, AttributesSavedAttributesAndTheWords) {
  CodesRig rig;
  rig.Show("news.pcb", "@X1EA@X00@X9CB@XFFC@X4fD@CLS@E@POS:10@F@BEEP@G@USER@H@X0@X");
  EXPECT_EQ(rig.viewer.Format().Format, FileFormat::PcBoard);
  // @CLS@ cleared what came before it, in the current attribute, and went home.
  EXPECT_EQ(rig.At(1, 1), (Cell{'E', 0x4F}));
  EXPECT_EQ(rig.At(10, 1), (Cell{'F', 0x4F})) << "@POS:10@ moves to column 10";
  EXPECT_EQ(rig.At(11, 1).Character, 'G');
  EXPECT_EQ(rig.backend.BellTimesUs().size(), 1u) << "@BEEP@ rings the bell";
  EXPECT_EQ(rig.Row(1).substr(9), "FG@USER@H@X0@X") << "other words and broken codes are shown as written";

  CodesRig before;
  before.Show("news.pcb", "@X1EA@X00@X9CB@XFFC@X4fD");
  EXPECT_EQ(before.At(1, 1), (Cell{'A', 0x1E})) << "the background digit first";
  EXPECT_EQ(before.At(2, 1), (Cell{'B', 0x9C})) << "its high bit blinks";
  EXPECT_EQ(before.At(3, 1), (Cell{'C', 0x1E})) << "@XFF takes back what @X00 kept";
  EXPECT_EQ(before.At(4, 1), (Cell{'D', 0x4F}));
}

TEST(PcBoardCodes, EscapeSequencesWorkBesideThemAndACodeIsOneStep) {
  CodesRig rig;
  rig.Show("news.pcb", "\x1b[1;33mA@X1FB\x1b[5;10HC@CLS@", PacedAt(2400));
  EXPECT_EQ(rig.backend.NowUs(), 7 * 8 * 1000) << "a sequence, a byte, a code, a byte, a sequence, a byte, a code";
  CodesRig shown;
  shown.Show("news.pcb", "\x1b[1;33mA@X1FB\x1b[5;10HC");
  EXPECT_EQ(shown.At(1, 1), (Cell{'A', 0x0E}));
  EXPECT_EQ(shown.At(2, 1), (Cell{'B', 0x1F}));
  EXPECT_EQ(shown.At(10, 5), (Cell{'C', 0x1F}));
}

TEST(PcBoardCodes, MoreAndPauseAreThePagePause) {
  CodesRig rig;
  rig.backend.TypeKeys(5, "y");
  rig.backend.TypeKeys(10, "n");
  rig.Show("news.pcb", "one@MORE@two@PAUSE@three");
  EXPECT_EQ(rig.Row(1), "onetwo");
  EXPECT_EQ(rig.viewer.State().LastKey, kEscape) << "the second pause was answered N";
}

TEST(PcBoardCodes, ACodeAcrossTheBlocksEndReadsWhole) {
  for (const std::string code : {"@X1E", "@CLS@", "@POS:20@"}) {
    for (size_t cut = 1; cut < code.size(); ++cut) {
      CodesRig rig;
      std::string bytes(256 - cut, '.');
      bytes += code + "Z";
      rig.Show("a.pcb", bytes);
      std::string shown;
      for (int row = 1; row <= rig.platform.ScreenRows(); ++row) {
        for (const char glyph : rig.RowBytes(row)) {
          if (glyph != '.' && glyph != ' ') shown += glyph;
        }
      }
      EXPECT_EQ(shown, "Z") << code << " cut after " << cut << ": nothing of the code is shown";
    }
  }
}

TEST(AvatarCodes, ClearRepeatAttributesMovesAndClearToTheRowsEnd) {
  CodesRig rig;
  rig.Show("logo.avt",
           "junk\x0c" "A\x19" "x\x05" "\x16\x01\x1e" "B\x16\x02" "C\x16\x08\x03\x0a" "D\x16\x03" "E\x16\x05\x16\x05" "F"
           "\x16\x04\x16\x06" "G" "\x16\x08\x05\x01" "0123456789\x16\x08\x05\x03\x16\x07" "\x16\x09" "H");
  EXPECT_EQ(rig.viewer.Format().Format, FileFormat::Avatar);
  EXPECT_EQ(rig.At(1, 1), (Cell{'A', 0x03})) << "^L clears in attribute 3, home";
  EXPECT_EQ(rig.Row(1).substr(0, 6), "Axxxxx") << "^Y x 5 repeats";
  EXPECT_EQ(rig.At(7, 1), (Cell{'B', 0x1E})) << "^V^A sets the attribute";
  EXPECT_EQ(rig.At(8, 1), (Cell{'C', 0x9E})) << "^V^B blinks";
  EXPECT_EQ(rig.At(10, 3).Character, 'D') << "^V^H row 3 column 10";
  EXPECT_EQ(rig.At(11, 2).Character, 'E') << "^V^C up";
  EXPECT_EQ(rig.At(10, 2).Character, 'F') << "^V^E twice left";
  EXPECT_EQ(rig.At(12, 3).Character, 'G') << "^V^D down, ^V^F right";
  EXPECT_EQ(rig.Row(5), "01H") << "^V^G clears to the row's end; a code Avatar/0 lacks is dropped";
  EXPECT_EQ(rig.Row(1).find("junk"), std::string::npos);
}

TEST(AvatarCodes, ParametersAreNeverTheEndMarkAndRepeatsArePacedPerCharacter) {
  CodesRig rig;
  rig.Show("a.avt", "\x16\x01\x1a" "A\x19\x1a\x02" "B\x16\x08\x1a\x1a" "C");
  EXPECT_EQ(rig.At(1, 1), (Cell{'A', 0x1A}));
  EXPECT_EQ(rig.At(4, 1), (Cell{'B', 0x1A})) << "Ctrl-Z as an attribute and as a character to repeat";
  EXPECT_FALSE(rig.viewer.State().EndMarkMet);
  EXPECT_EQ(rig.At(5, 1).Character, 'C') << "a move to row 26 of 25 is ignored, as the console ignores it";

  CodesRig paced;
  paced.Show("a.avt", "\x19x\x0a" "\x16\x01\x1e" "AB", PacedAt(2400));
  EXPECT_EQ(paced.backend.NowUs(), (10 + 1 + 2) * 8 * 1000) << "ten repeated characters, one code, two bytes";

  CodesRig cut;  // the file ends inside a code: dropped
  cut.Show("a.avt", "A\x16\x08\x05");
  EXPECT_EQ(cut.Row(1), "A");
}

// A picture of cells comes in as its cells' bytes would: two bytes a cell at the line speed, the
// keyboard looked at after every 256 bytes (128 cells), a key pausing and Escape stopping as in
// any file; it scrolls up past the bottom row as console output does.
TEST(CellPictures, TwoBytesACellAndTheKeysOfAnyFile) {
  std::string bin;
  for (int cell = 0; cell < 80 * 30; ++cell) bin += std::string{static_cast<char>('A' + cell / 80 % 26), '\x1e'};
  RecordFields record;
  record.DataType = 5;
  record.FileType = 40;
  const std::string file = ArtWithSauce(bin, record);

  CodesRig paced;
  paced.dir.Write("art.bin", ArtWithSauce(bin.substr(0, 2 * 240), record));
  paced.backend.SetKeyWhenIdle(' ');
  paced.viewer.SetDisplayHooks({}, [&paced] { EXPECT_EQ(paced.backend.NowUs(), 240 * 2 * 8 * 1000) << "two 8 ms steps a cell"; });
  paced.viewer.ViewAnsiFile(paced.dir.Path(), "art.bin", "", 2400, 3, 0, false, true, true, false);
  EXPECT_EQ(paced.Row(3), std::string(80, 'C'));

  CodesRig whole;
  whole.dir.Write("art.bin", file);
  whole.backend.SetKeyWhenIdle(' ');
  EXPECT_EQ(whole.viewer.ViewAnsiFile(whole.dir.Path(), "art.bin", "", 0, 3, 0, false, true, true, false), 0);
  EXPECT_EQ(whole.platform.History().Size(), 30u - 25u + 1u) << "30 rows and the last one's wrap";
  EXPECT_EQ(whole.Row(24), std::string(80, 'A' + 29 % 26));
  EXPECT_NE(whole.Row(25).find("Press any key!"), std::string::npos) << "the status line as for any file";

  CodesRig stopped;
  stopped.backend.ScheduleKey(100, 27);
  stopped.dir.Write("art.bin", file);
  EXPECT_EQ(stopped.viewer.ViewAnsiFile(stopped.dir.Path(), "art.bin", "", 2400, 3, 0, false, true, true, false), 1);
  EXPECT_EQ(stopped.Row(2).substr(0, 48), std::string(48, 'B')) << "the block of 128 cells is laid whole";
  EXPECT_EQ(stopped.Row(2).size(), 48u) << "then Escape stops the display";

  CodesRig paused;
  paused.backend.ScheduleKey(100, 'x');
  paused.backend.ScheduleKey(3000, 'n');
  paused.dir.Write("art.bin", file);
  EXPECT_EQ(paused.viewer.ViewAnsiFile(paused.dir.Path(), "art.bin", "", 2400, 3, 0, false, true, true, false), 0);
  EXPECT_EQ(paused.Row(2).size(), 48u) << "a key paused after the block; N stopped it";
}

// The slide show shows pictures of cells as any file: a BIN and an XBin from its script.
TEST(CellPictures, TheSlideShowShowsThem) {
  CodesRig rig;
  RecordFields record;
  record.DataType = 5;
  record.FileType = 40;
  rig.dir.Write("logo.bin", ArtWithSauce(std::string("\xdb\x2a", 2), record));
  rig.dir.Write("logo.xb", std::string("XBIN\x1a\x01\x00\x01\x00\x10\x00\xdb\x1e", 13));
  rig.dir.Write("show.txt", rig.dir.Path() + "logo.bin\n" + rig.dir.Path() + "logo.xb\n");
  std::vector<Cell> first_cells;
  rig.backend.OnPresent = [&first_cells](const ScreenBuffer& screen) {
    if (first_cells.empty() || !(first_cells.back() == screen.At(1, 1))) first_cells.push_back(screen.At(1, 1));
  };
  rig.backend.ScheduleKey(10'000, 'x');
  RunSlideShow(rig.platform, rig.viewer, {rig.dir.Path() + "show.txt", "/M"});
  EXPECT_NE(std::find(first_cells.begin(), first_cells.end(), Cell{219, 0x2A}), first_cells.end()) << "the BIN";
  EXPECT_NE(std::find(first_cells.begin(), first_cells.end(), Cell{219, 0x1E}), first_cells.end()) << "the XBin";
}

}  // namespace
}  // namespace zarpo
