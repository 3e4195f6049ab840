// The cell picture formats: telling a file's format, and each reader's record (width, declared
// height, cells, palette, font, 24-bit colours, iCE, cut short), its refusals and its bounds.

#include <gtest/gtest.h>

#include "engine/formats/file_format.h"
#include "engine/formats/picture_reading.h"
#include "format_bytes.h"
#include "platform/disk/wildcard.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "sauce_bytes.h"

namespace zarpo {
namespace {

// Sets just the fields that the format decision and the BIN reader look at. The width goes into
// the first TypeInfo number, and bit 0 of the flags is the iCE flag, as the BinReader test uses
// it. Everything else keeps the defaults of SauceRecord.
SauceRecord RecordOf(uint8_t data_type, uint8_t file_type, uint16_t width = 0, uint8_t flags = 0) {
  SauceRecord record;
  record.DataType = data_type;
  record.FileType = file_type;
  record.TypeInfo[0] = width;
  record.Flags = flags;
  return record;
}

TEST(FileFormat, TheMarkThenTheRecordThenTheExtension) {
  // One row of the decision table. First holds the file's opening bytes, Record is empty for a
  // file without one, and Name may carry folders. Why labels a failure, since the loop below runs
  // every row through the same two checks.
  struct Case {
    const char* Why;
    std::string First;
    std::optional<SauceRecord> Record;
    const char* Name;
    FileFormat Format;
    FormatReason Reason;
  };
  // The rows follow the order of precedence, and several set the sources against each other so
  // that a wrong order shows. TUNDRA24 comes with a BinaryText record and a .bin name, yet its
  // mark wins; the .ADF and .Idf names win over records that would otherwise give BIN and PCBoard.
  // Literals such as "\x04" "1.4xx" are split because a hex escape takes in every hex digit after
  // it, so "\x041" would be one character.
  const std::vector<Case> cases = {
      {"XBin mark", std::string("XBIN\x1a", 5), std::nullopt, "art.ans", FileFormat::XBin, FormatReason::Content},
      {"TundraDraw mark", "\x18TUNDRA24", RecordOf(5, 80), "a.bin", FileFormat::Tundra, FormatReason::Content},
      {"iCE Draw mark", "\x04" "1.4xx", std::nullopt, "a", FileFormat::Idf, FormatReason::Content},
      {"BinaryText record", "ABCD", RecordOf(5, 40), "art.ans", FileFormat::Bin, FormatReason::Record},
      {"XBin record without the mark", "ABCD", RecordOf(6, 0), "a.txt", FileFormat::XBin, FormatReason::Record},
      {"PCBoard record", "@X0F", RecordOf(1, 4), "a.ans", FileFormat::PcBoard, FormatReason::Record},
      {"Avatar record", "\x16\x01", RecordOf(1, 5), "a", FileFormat::Avatar, FormatReason::Record},
      {"TundraDraw record", "ABCD", RecordOf(1, 8), "a.ans", FileFormat::Tundra, FormatReason::Record},
      {"ANSi record leaves the extension", "ABCD", RecordOf(1, 1), "a.bin", FileFormat::Bin, FormatReason::Extension},
      {"a record cannot name ArtWorx", "\x01", RecordOf(5, 40), "ART.ADF", FileFormat::Adf, FormatReason::Extension},
      {"nor iCE Draw", "\x01", RecordOf(1, 4), "x.Idf", FileFormat::Idf, FormatReason::Extension},
      {"extension in any case", "", std::nullopt, "dir.xb/PIC.xB", FileFormat::XBin, FormatReason::Extension},
      {"PCB extension", "", std::nullopt, "NEWS.PCB", FileFormat::PcBoard, FormatReason::Extension},
      {"AVT extension", "", std::nullopt, "logo.avt", FileFormat::Avatar, FormatReason::Extension},
      {"TND extension", "", std::nullopt, "logo.tnd", FileFormat::Tundra, FormatReason::Extension},
      {"a folder's dot is no extension", "", std::nullopt, "art.bin/readme", FileFormat::Ansi, FormatReason::Default},
      {"everything else", "\x1b[0m", RecordOf(1, 1), "art.nfo", FileFormat::Ansi, FormatReason::Default},
  };
  for (const Case& c : cases) {
    // The empty first argument means that no format was forced, so the bytes, the record and the
    // name decide.
    const FormatDecision decision = DecideFileFormat(std::nullopt, c.First, c.Record, c.Name);
    EXPECT_EQ(decision.Format, c.Format) << c.Why;
    EXPECT_EQ(decision.Reason, c.Reason) << c.Why;
  }
  // A forced format beats even a mark in the content: the bytes and the extension both say XBin
  // here, and the answer is still BIN.
  const FormatDecision forced = DecideFileFormat(FileFormat::Bin, std::string("XBIN\x1a", 5), std::nullopt, "a.xb");
  EXPECT_EQ(forced.Format, FileFormat::Bin);
  EXPECT_EQ(FormatDecisionText(forced), "BIN (as --format says)");
  EXPECT_EQ(FormatDecisionText({FileFormat::XBin, FormatReason::Content}), "XBin (its own mark at its start)");
  // Each name must survive the way to a format and back, so the text a user may give and the text
  // printed for a format stay the same word.
  for (const char* name : {"ansi", "bin", "xbin", "adf", "idf", "tnd", "pcboard", "avatar"}) {
    const auto format = FileFormatNamed(name);
    ASSERT_TRUE(format) << name;
    EXPECT_EQ(FileFormatName(*format), name);
  }
  // The lookup wants the exact lower-case name, unlike the match on extensions, and an extension
  // such as "ans" is not a format name.
  EXPECT_FALSE(FileFormatNamed("XBIN"));
  EXPECT_FALSE(FileFormatNamed("ans"));
}

TEST(BinReader, WidthFromTheRecordElse160AndICEFromItsFlag) {
  // The width is looked for in steps. A BinaryText record's file type holds half the columns, so
  // 40 gives 80; a file type of 0 falls back to the width field, here 132; when that is 0 too, or
  // there is no record, 160 is used.
  EXPECT_EQ(BinColumnsOf(std::nullopt), 160);
  EXPECT_EQ(BinColumnsOf(RecordOf(5, 40)), 80);
  EXPECT_EQ(BinColumnsOf(RecordOf(5, 0, 132)), 132);
  EXPECT_EQ(BinColumnsOf(RecordOf(5, 0, 0)), 160);
  EXPECT_EQ(BinColumnsOf(RecordOf(1, 1, 100)), 160) << "only a BinaryText record tells a BIN's width";

  const std::string bytes = CellBytes({{'A', 0x1F}, {'B', 0x2E}, {'C', 0x9C}});
  // File type 1 gives 2 columns and flag 1 turns iCE on. Three cells at that width make two rows,
  // the second half full, which is why the height below is 2.
  const CellPictureRead read = ReadCellPicture(FileFormat::Bin, bytes, RecordOf(5, 1, 0, 1));
  ASSERT_FALSE(read.Refused());
  EXPECT_EQ(read.Picture.Width, 2);
  EXPECT_EQ(read.Picture.DeclaredHeight, 2);
  EXPECT_EQ(read.Picture.Cells, (std::vector<Cell>{{'A', 0x1F}, {'B', 0x2E}, {'C', 0x9C}}));
  EXPECT_TRUE(read.Picture.Ice);
  EXPECT_FALSE(read.Picture.CutShort) << "a last row it does not fill is no cut";
  // Seven bytes are three whole cells and one character without its attribute. Only that broken
  // pair counts as a cut.
  EXPECT_TRUE(ReadBinPicture(bytes + "D", 80, false).Picture.CutShort) << "an odd byte is";
  EXPECT_EQ(ReadBinPicture(bytes, 2049, false).Refusal, "header claims 2049 columns (at most 2048)");
}

TEST(XBinReader, PaletteFontAndTheFourKindsOfRun) {
  const auto palette = TestPalette();
  const std::string font = TestFont(8);
  // 5 x 2 cells in four runs: pairs, one character, one attribute, one pair repeated.
  const std::string runs = std::string("\x01" "Aa" "Bb") + "\x42" "C" "123" + "\x82" "x" "DEF" + "\xC1" "Zz";
  // The flags announce a palette (1), a font (2), compressed cells (4) and iCE (8), and the parts
  // must follow the header in that order. In a run byte the top two bits give the kind and the low
  // six the length less one: 0x42 is kind 1 with length 3, so 'C' takes the attributes '1', '2'
  // and '3'. The four runs give 2 + 3 + 3 + 2 = 10 cells, which is exactly 5 x 2.
  const std::string file = XBinHeader(5, 2, 8, 1 | 2 | 4 | 8) + SixBitBytes(palette) + font + runs;
  const CellPictureRead read = ReadXBinPicture(file);
  ASSERT_FALSE(read.Refused()) << read.Refusal;
  const CellPicture& picture = read.Picture;
  EXPECT_EQ(picture.Width, 5);
  EXPECT_EQ(picture.DeclaredHeight, 2);
  const std::vector<Cell> expected = {{'A', 'a'}, {'B', 'b'}, {'C', '1'}, {'C', '2'}, {'C', '3'},
                                      {'D', 'x'}, {'E', 'x'}, {'F', 'x'}, {'Z', 'z'}, {'Z', 'z'}};
  EXPECT_EQ(picture.Cells, expected) << "a run may cross the end of a row";
  ASSERT_TRUE(picture.Palette);
  // The file stores six bits a channel and the picture holds eight, so the expected value goes
  // through the same widening. One entry from each half of the palette is sampled.
  EXPECT_EQ((*picture.Palette)[5].Red, EightBitRgb(palette[5]).Red);
  EXPECT_EQ((*picture.Palette)[15].Blue, EightBitRgb(palette[15]).Blue);
  ASSERT_TRUE(picture.Font);
  EXPECT_EQ(picture.Font->Height, 8);
  EXPECT_EQ(picture.Font->Glyphs, 256);
  EXPECT_EQ(std::string(picture.Font->Bits.begin(), picture.Font->Bits.end()), font);
  EXPECT_TRUE(picture.Ice);
  EXPECT_FALSE(picture.CutShort);

  // 6-bit values: 0, 21, 42 and 63 are 0, 85, 170 and 255.
  const CellPictureRead grey = ReadXBinPicture(XBinHeader(0, 0, 16, 1) + std::string("\x00\x15\x2a\x3f", 4) + std::string(44, '\0'));
  // The four leading bytes are all of entry 0 and the red of entry 1; the 44 zeros fill the
  // palette up to its 48 bytes (16 colours of 3 channels).
  ASSERT_TRUE(grey.Picture.Palette);
  EXPECT_EQ((*grey.Picture.Palette)[0].Green, 85);
  EXPECT_EQ((*grey.Picture.Palette)[0].Blue, 170);
  EXPECT_EQ((*grey.Picture.Palette)[1].Red, 255);

  // 512 glyphs; uncompressed cells; no palette: the VGA one stays.
  const CellPictureRead wide = ReadXBinPicture(XBinHeader(2, 1, 16, 2 | 16) + TestFont(16, 512) + "AaBb");
  // Flag 16 doubles the glyphs to 512, so the font takes 512 x 16 = 8192 bytes before the first
  // cell. A reader that assumed 256 would take the font's second half for cells. Flag 4 is not
  // set, so "AaBb" is two plain pairs.
  ASSERT_TRUE(wide.Picture.Font);
  EXPECT_EQ(wide.Picture.Font->Glyphs, 512);
  EXPECT_EQ(wide.Picture.Font->Bits.size(), 512u * 16);
  EXPECT_FALSE(wide.Picture.Palette);
  EXPECT_FALSE(wide.Picture.Ice);
  EXPECT_EQ(wide.Picture.Cells, (std::vector<Cell>{{'A', 'a'}, {'B', 'b'}}));
}

TEST(CellReaders, BadHeadersAreRefusedInOneLine) {
  struct Case {
    FileFormat Format;
    std::string Bytes;
    const char* Refusal;
  };
  // Each row breaks one rule, mostly by the smallest step. A font height of 0 is refused even
  // though no flag announces a font. The run 0xC2 asks for 3 cells in a picture of 2. iCE Draw's
  // bounds are inclusive, so 0 to 2048 is 2049 columns. TundraDraw counts rows from 0, so row
  // 1000000 would be one row more than the limit.
  const std::vector<Case> cases = {
      {FileFormat::XBin, XBinHeader(2049, 1, 16, 0), "header claims 2049 columns (at most 2048)"},
      {FileFormat::XBin, XBinHeader(80, 1, 0, 0), "header claims a font 0 lines high (1 to 32)"},
      {FileFormat::XBin, XBinHeader(80, 1, 33, 2), "header claims a font 33 lines high (1 to 32)"},
      {FileFormat::XBin, XBinHeader(2, 1, 16, 4) + "\xC2" "Aa", "compressed cells run past the picture's end"},
      {FileFormat::XBin, "XBOX\x1a" + std::string(6, '\0'), "not an XBin file"},
      {FileFormat::Idf, IdfHeader(0, 0, 2048, 0), "header claims 2049 columns (at most 2048)"},
      {FileFormat::Idf, IdfHeader(10, 0, 9, 0), "header's right bound 9 is left of its left bound 10"},
      {FileFormat::Tundra, kTundraHeader + "\x01" + Big32(1'000'000) + Big32(0) + "A",
       "a position at row 1000000 (at most 1000000 rows)"},
      {FileFormat::Tundra, "TUNDRA24x", "not a TundraDraw file"},
  };
  for (const Case& c : cases) {
    const CellPictureRead read = ReadCellPicture(c.Format, c.Bytes, std::nullopt);
    EXPECT_EQ(read.Refusal, c.Refusal) << FileFormatName(c.Format);
    // A refused read hands back no cells, so a caller cannot show half a picture by mistake, and
    // the reason has to fit on one line.
    EXPECT_TRUE(read.Picture.Cells.empty());
    EXPECT_EQ(read.Refusal.find('\n'), std::string::npos);
  }
}

TEST(CellReaders, AFileCutShortGivesTheCellsItHolds) {
  struct Case {
    const char* Why;
    FileFormat Format;
    std::string Bytes;
    // How many whole cells come before the cut. For TundraDraw it counts the cells that are not
    // blank, because its rows are filled up with spaces.
    size_t Cells;
  };
  // A complete ArtWorx head: one version byte, a palette of 64 entries of 3 bytes, and 256 glyphs
  // of 16 bytes. Cells start right after it.
  const std::string adf_head = std::string(1 + 192 + 4096, '\x01');
  // Every kind of cut keeps the cells that are complete and drops the one that is not. The run
  // 0x03 promises four pairs and "AaBbC" holds two; 0x43 promises four attributes for 'C' and
  // finds 'a' and 'b'; 0xC5 repeats a pair whose attribute is missing, so it adds nothing to the
  // one cell before it. Strings with zero bytes inside are given their length, as they would
  // otherwise end at the first zero.
  const std::vector<Case> cases = {
      {"XBin cells", FileFormat::XBin, XBinHeader(80, 25, 16, 0) + CellBytes(std::vector<Cell>(100)) + "x", 100},
      {"XBin inside its palette", FileFormat::XBin, XBinHeader(80, 25, 16, 1) + "abc", 0},
      {"XBin inside its font", FileFormat::XBin, XBinHeader(80, 25, 8, 2) + std::string(1000, 'f'), 0},
      {"XBin inside its header", FileFormat::XBin, "XBIN\x1a\x50", 0},
      {"XBin inside a run of pairs", FileFormat::XBin, XBinHeader(80, 1, 16, 4) + "\x03" "AaBbC", 2},
      {"XBin inside a one-character run", FileFormat::XBin, XBinHeader(80, 1, 16, 4) + "\x43" "Cab", 2},
      {"XBin before a run's pair", FileFormat::XBin, XBinHeader(80, 1, 16, 4) + std::string("\x00" "Aa" "\xC5" "Z", 5), 1},
      {"ArtWorx cells", FileFormat::Adf, adf_head + "AaBbC", 2},
      {"ArtWorx inside its font", FileFormat::Adf, std::string(1 + 192 + 100, '\x01'), 0},
      {"iCE Draw without room for its font", FileFormat::Idf, IdfHeader(0, 0, 79, 0) + "AaBb", 2},
      {"iCE Draw inside a run", FileFormat::Idf,
       IdfHeader(0, 0, 79, 0) + "Aa" + std::string("\x01\x00\x05", 3) + std::string(4096 + 48, '\0'), 1},
      {"TundraDraw inside a colour", FileFormat::Tundra, kTundraHeader + std::string("ab\x02" "c\x00\xff", 6), 2},
      {"TundraDraw inside its header", FileFormat::Tundra, "\x18TUND", 0},
  };
  for (const Case& c : cases) {
    const CellPictureRead read = ReadCellPicture(c.Format, c.Bytes, std::nullopt);
    // A cut is not a refusal: the read succeeds and says so through CutShort, so what was there
    // can still be shown.
    EXPECT_FALSE(read.Refused()) << c.Why << ": " << read.Refusal;
    EXPECT_TRUE(read.Picture.CutShort) << c.Why;
    EXPECT_EQ(PictureShortfall(read.Picture), "cut short") << c.Why;
    if (c.Format == FileFormat::Tundra) {
      // The size of Cells would count the padding too, so the characters actually drawn are
      // counted instead. In "ab", code 2, 'c' and two bytes of a colour, 'c' is not drawn because
      // its colour never ends.
      EXPECT_EQ(std::count_if(read.Picture.Cells.begin(), read.Picture.Cells.end(),
                              [](const Cell& cell) { return cell.Character != ' '; }),
                static_cast<long>(c.Cells))
          << c.Why;
    } else {
      EXPECT_EQ(read.Picture.Cells.size(), c.Cells) << c.Why;
    }
  }
}

// A header may claim 2048 x 65535 cells; what is kept is what the file holds.
TEST(CellReaders, MemoryFollowsTheCellsReadNotTheHeader) {
  const CellPictureRead read = ReadXBinPicture(XBinHeader(2048, 65535, 16, 0) + CellBytes(std::vector<Cell>(10)));
  EXPECT_EQ(read.Picture.Cells.size(), 10u);
  // The bound of 16 leaves room for a vector that doubles as it grows (8, then 16 for ten cells),
  // but not for one reserved from the claimed size, which would be over 134 million cells.
  EXPECT_LE(read.Picture.Cells.capacity(), 16u);
  EXPECT_EQ(read.Picture.DeclaredHeight, 65535);
  EXPECT_TRUE(read.Picture.CutShort);
  // A run of 65535 cells from four bytes of iCE Draw is only as long as it says.
  const CellPictureRead runs = ReadIdfPicture(IdfHeader(0, 0, 79, 0) + std::string("\x01\x00\xff\xff", 4) + "Aa" +
                                              std::string(4096 + 48, '\0'));
  // The bytes 01 00 mark a run and ff ff is its length, low byte first; the pair to repeat
  // follows. The header's bottom bound of 0 does not limit the cells.
  EXPECT_EQ(runs.Picture.Cells.size(), 65535u);
  EXPECT_FALSE(runs.Picture.CutShort);
}

TEST(AdfReader, ItsSixteenColoursAreEntriesOfTheEgaPalette) {
  std::string palette(192, '\0');
  // Each entry's red is its own number, with green and blue left at zero, so the red of a colour
  // in the picture tells which of the 64 entries it was taken from. Numbers up to 63 just fit the
  // six bits of a channel.
  for (int entry = 0; entry < 64; ++entry) palette[static_cast<size_t>(entry * 3)] = static_cast<char>(entry);
  const std::string font = TestFont(16);
  // The head carries no size, so the width is a fixed 80 and the height comes from the cells: two
  // of them make one row. iCE is on without any record to say so.
  const CellPictureRead read = ReadAdfPicture("\x01" + palette + font + CellBytes({{'A', 0x9F}, {'B', 0x0E}}));
  ASSERT_FALSE(read.Refused());
  const CellPicture& picture = read.Picture;
  EXPECT_EQ(picture.Width, 80);
  EXPECT_EQ(picture.DeclaredHeight, 1);
  EXPECT_TRUE(picture.Ice);
  ASSERT_TRUE(picture.Palette);
  // The entry behind each of the 16 colours, as the EGA's default palette has it: brown is entry
  // 20 instead of 6, and the bright half starts at 56. Taking the first 16 entries straight
  // through would go wrong at colour 6 and from colour 8 on.
  const std::array<int, 16> entries = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (size_t colour = 0; colour < 16; ++colour) {
    EXPECT_EQ((*picture.Palette)[colour].Red, EightBitOf(static_cast<uint8_t>(entries[colour]))) << colour;
  }
  ASSERT_TRUE(picture.Font);
  EXPECT_EQ(std::string(picture.Font->Bits.begin(), picture.Font->Bits.end()), font);
  EXPECT_EQ(picture.Cells, (std::vector<Cell>{{'A', 0x9F}, {'B', 0x0E}}));
}

TEST(IdfReader, BoundsRunsAndTheFontAndPaletteAtTheEnd) {
  const auto palette = TestPalette();
  const std::string font = TestFont(16);
  // One plain pair, a run of three "Zz", and another plain pair: five cells from ten bytes.
  const std::string cells = "Aa" + std::string("\x01\x00\x03\x00", 4) + "Zz" + "Bb";
  // The bounds 0 to 3 give four columns and 0 to 1 two rows. Unlike XBin, the font and then the
  // palette come after the cells, so the reader must set aside the last 4096 + 48 bytes before it
  // takes the rest as cells. The five cells leave the second row unfilled, and that is no cut.
  const CellPictureRead read = ReadIdfPicture(IdfHeader(0, 0, 3, 1) + cells + font + SixBitBytes(palette));
  ASSERT_FALSE(read.Refused()) << read.Refusal;
  const CellPicture& picture = read.Picture;
  EXPECT_EQ(picture.Width, 4);
  EXPECT_EQ(picture.DeclaredHeight, 2);
  EXPECT_EQ(picture.Cells, (std::vector<Cell>{{'A', 'a'}, {'Z', 'z'}, {'Z', 'z'}, {'Z', 'z'}, {'B', 'b'}}));
  ASSERT_TRUE(picture.Font);
  EXPECT_EQ(std::string(picture.Font->Bits.begin(), picture.Font->Bits.end()), font);
  ASSERT_TRUE(picture.Palette);
  EXPECT_EQ((*picture.Palette)[9].Green, EightBitRgb(palette[9]).Green);
  EXPECT_TRUE(picture.Ice);
  EXPECT_FALSE(picture.CutShort);
}

TEST(TundraReader, CodesColoursPositionsAndTheWrapAfterColumn80) {
  // Red and teal are deliberately not VGA colours, so the picture must keep the exact values in
  // Colours while the attribute gets the nearest match.
  const Rgb red{255, 80, 80}, teal{0, 128, 128}, blue{0, 0, 255};
  // Light grey on black until the file chooses; 2 draws in a foreground, 4 in a background, 6 both;
  // 1 moves to row 1 (counted from 0), column 78; the row wraps after column 80.
  const std::string file = kTundraHeader + "a" + "\x02" "b" + TundraColour(red) + "c" + "\x04" "d" + TundraColour(teal) +
                           "\x06" "e" + TundraColour(blue) + TundraColour(red) + "\x01" + Big32(1) + Big32(78) + "xyz\r\n";
  const CellPictureRead read = ReadTundraPicture(file);
  ASSERT_FALSE(read.Refused()) << read.Refusal;
  const CellPicture& picture = read.Picture;
  EXPECT_EQ(picture.Width, 80);
  // The move puts 'x' and 'y' in the last two columns of row 1, and 'z' wraps into row 2. That
  // makes three rows, and both lists hold a full 3 x 80 entries, so a cell is found at row x 80 +
  // column.
  ASSERT_EQ(picture.DeclaredHeight, 3);
  ASSERT_EQ(picture.Cells.size(), 240u);
  ASSERT_EQ(picture.Colours.size(), 240u);
  const auto colours = [&](size_t at) { return picture.Colours[at]; };
  const auto same = [](const Rgb& a, const Rgb& b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; };
  EXPECT_EQ(picture.Cells[0], (Cell{'a', 0x07}));
  EXPECT_TRUE(same(colours(0).Foreground, kVgaPalette[7]));
  EXPECT_EQ(picture.Cells[1].Character, 'b');
  EXPECT_TRUE(same(colours(1).Foreground, red));
  EXPECT_EQ(picture.Cells[1].Attribute, 0x0C) << "the nearest VGA colour, for a screen of attributes";
  EXPECT_TRUE(same(colours(2).Foreground, red)) << "a colour holds for the characters after it";
  EXPECT_TRUE(same(colours(3).Background, teal));
  // Only the background was changed, so the red foreground is still in force: cyan (3) is nearest
  // to teal and light red (12) to red.
  EXPECT_EQ(picture.Cells[3].Attribute, 0x3C);
  // Code 6 carries the foreground first and the background second; swapping them would show here.
  EXPECT_TRUE(same(colours(4).Foreground, blue));
  EXPECT_TRUE(same(colours(4).Background, red));
  EXPECT_EQ(picture.Cells[80 + 78].Character, 'x');
  EXPECT_EQ(picture.Cells[80 + 79].Character, 'y');
  EXPECT_EQ(picture.Cells[160].Character, 'z');
  EXPECT_EQ(picture.Cells[161].Character, '\r') << "every byte but the codes is a character";
  EXPECT_EQ(picture.Cells[162].Character, '\n');
  EXPECT_EQ(picture.Cells[80].Character, ' ') << "a cell moved over stays blank";
}

}  // namespace
}  // namespace zarpo

namespace zarpo {
namespace {

TEST(ArtFilesMask, MatchesEveryArtExtensionInAnyCaseAndNothingElse) {
  for (const char* name : {"A.ANS", "b.bin", "c.Xb", "d.adf", "e.IDF", "f.tnd", "g.pcb", "h.avt", "FILE_ID.DIZ",
                           "readme.nfo", "x.asc", "many.dots.bin"}) {
    // The plus sign is what widens a mask for one extension to all the art extensions, and
    // "*.ans+" in lower case must take the same names as the constant.
    EXPECT_TRUE(WildcardMatch(kArtFilesMask, name)) << name;
    EXPECT_TRUE(WildcardMatch("*.ans+", name)) << name;
  }
  // Near misses: no dot before the extension, a longer extension that starts like a known one, a
  // known extension that is not the last, and a name ending in a real plus, which the mask's own
  // plus must not match.
  for (const char* name : {"a.txt", "ans", "a.ansi", "x.xbin", "a.bin.gz", "a.ans+", ".bin.", "bin"}) {
    EXPECT_FALSE(WildcardMatch(kArtFilesMask, name)) << name;
  }
  EXPECT_FALSE(WildcardMatch("*.ANS", "a.bin")) << "the plain mask is what it says";
}

}  // namespace
}  // namespace zarpo

namespace zarpo {
namespace {

// Whole rows written at once leave the screen, its cells' own colours, the cursor and the history
// exactly as writing their cells one by one does, wherever the cursor starts, however many rows
// there are, on a screen of 80 columns or wider.
TEST(ConsoleWriteRows, AsEveryCellWrittenOneByOne) {
  // Compares the colours that TrueColourOf gives for the cells, not the stored entries, so two
  // screens are equal when they resolve to the same colours. A cell without its own colour becomes
  // an empty optional, which differs from any colour, black included.
  const auto held = [](const Cell* cells, const TrueColour* colours, size_t count) {
    std::vector<std::optional<TrueColour>> shown;
    for (size_t at = 0; at < count; ++at) {
      const TrueColour* colour = TrueColourOf(colours, at, cells[at]);
      shown.push_back(colour != nullptr ? std::optional<TrueColour>(*colour) : std::nullopt);
    }
    return shown;
  };
  for (const int columns : {80, 160})
  for (const bool coloured : {false, true})
  for (const int width : {columns, columns - 1, 1})
  for (const int start_column : {1, 7})
  for (const int start_row : {1, 24, 25}) {
    // The counts lie around the 25 rows of the screen: one row, one less than a screen, a full
    // screen, one more, and enough to push out everything that was there.
    for (const size_t count : {size_t{1}, size_t{24}, size_t{25}, size_t{26}, size_t{60}}) {
      HeadlessBackend one_backend, rows_backend;
      Platform one(one_backend, one_backend), rows(rows_backend, rows_backend);
      // Both platforms get the same past: numbered rows, one cell with its own colours on row 24,
      // and a current attribute unlike that of the old rows. Text or colours lost or misplaced
      // while scrolling into the history, or blanks in the wrong attribute, then show as a
      // difference.
      for (Platform* platform : {&one, &rows}) {
        platform->SetScreenColumns(columns);
        for (int row = 1; row <= 25; ++row) platform->WriteAt(1, row, 0x1F, "old row " + std::to_string(row));
        platform->Screen().PutTrueColour(3, 24, 'T', 0x123456, 0x654321);
        platform->SetTextAttribute(0x2A);
        platform->MoveCursor(start_column, start_row);
      }
      std::vector<Cell> cells(count * static_cast<size_t>(width));
      std::vector<TrueColour> colours;
      for (size_t at = 0; at < cells.size(); ++at) {
        // Characters repeat every 251 cells, which fits none of the row widths above 1, so a row
        // laid in the wrong place does not look right by chance. They include values such as 7, 10
        // and 13, which must be laid as cells and not obeyed.
        cells[at] = Cell{static_cast<uint8_t>(at % 251), static_cast<uint8_t>(at / 80)};
        if (coloured) colours.push_back(TrueColour{cells[at], at % 3 != 0, static_cast<uint32_t>(at), 0xABCDEF});
      }
      const TrueColour* own = coloured ? colours.data() : nullptr;
      for (size_t at = 0; at < cells.size(); ++at) {
        // A new row needs CR and LF only when the cursor is not already in column 1. A row as wide
        // as the screen has wrapped by itself, and another line feed would leave an empty row. The
        // break comes before a row, not after it, so a narrow last row leaves the cursor at its
        // end, and a start in column 7 first moves to a fresh line.
        if (one.CursorColumn() != 1 && at % static_cast<size_t>(width) == 0) {
          one.ConsoleWrite(13);
          one.ConsoleWrite(10);
        }
        one.ConsoleWriteCell(cells[at], coloured ? &colours[at] : nullptr);
      }
      rows.ConsoleWriteRows(cells.data(), own, width, count);
      const std::string where = std::to_string(width) + " wide of " + std::to_string(columns) + (coloured ? " coloured" : "") +
                                " from column " + std::to_string(start_column) + " of row " + std::to_string(start_row) +
                                ", " + std::to_string(count) + " rows";
      const ScreenBuffer& a = one.Screen();
      const ScreenBuffer& b = rows.Screen();
      ASSERT_EQ(a.Cells(), b.Cells()) << where;
      EXPECT_EQ(a.Cursor(), b.Cursor()) << where;
      for (int row = 1; row <= a.Rows(); ++row) {
        ASSERT_EQ(held(&a.At(1, row), a.ColourRow(row), a.Columns()), held(&b.At(1, row), b.ColourRow(row), b.Columns()))
            << where << ", row " << row;
      }
      // The sizes must agree before the rows are compared, as the loop takes its bound from one
      // history and reads both.
      ASSERT_EQ(one.History().Size(), rows.History().Size()) << where;
      for (size_t row = 0; row < one.History().Size(); ++row) {
        const auto& x = one.History();
        const auto& y = rows.History();
        ASSERT_TRUE(std::equal(x.Row(row), x.Row(row) + columns, y.Row(row))) << where << ", history row " << row;
        ASSERT_EQ(held(x.Row(row), x.ColourRow(row), columns), held(y.Row(row), y.ColourRow(row), columns))
            << where << ", history row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace zarpo
