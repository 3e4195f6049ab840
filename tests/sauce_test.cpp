// SAUCE records: parsing the record at a file's end, the iCE colours it asks for, the viewer's use of
// it, and --info's text.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/sauce.h"
#include "programs/quick/sauce_info.h"
#include "format_bytes.h"
#include "sauce_bytes.h"
#include "test_support.h"

namespace zarpo {
namespace {

// Hands over the whole file with its full size, so that Start can be compared as an offset from
// the file's first byte.
std::optional<SauceRecord> Parse(const std::string& file) { return ParseSauce(file, file.size()); }

TEST(Sauce, RecordsAreReadWhereTheyAreAndNothingElseIs) {
  RecordFields with_comments;
  // Each line is stored in 64 bytes padded with blanks, and the comparison below expects the
  // padding gone.
  with_comments.Comments = {"first line of notes", "second"};
  const std::string art = "\x1b[1;33mHello";
  const std::string file = ArtWithSauce(art, with_comments);
  const std::optional<SauceRecord> record = Parse(file);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Title, "Harbour at Dusk");
  EXPECT_EQ(record->Author, "kelvora");
  EXPECT_EQ(record->Group, "ZARPO crew");
  EXPECT_EQ(record->Date, "19960504");
  EXPECT_EQ(record->FileSize, art.size());
  EXPECT_EQ(record->DataType, 1);
  EXPECT_EQ(record->FileType, 1);
  EXPECT_EQ(record->TypeInfo[0], 80);
  EXPECT_EQ(record->TypeInfo[1], 25);
  EXPECT_EQ(record->Flags, 1);
  EXPECT_EQ(record->FontName, "IBM VGA");
  EXPECT_EQ(record->Comments, (std::vector<std::string>{"first line of notes", "second"}));
  // The art is 12 bytes and Ctrl-Z is byte 12, so the comment block begins at 13. It takes 5 + 2 *
  // 64 = 133 bytes, and the record after it 128.
  EXPECT_EQ(record->Start, art.size() + 1) << "the comment block begins after Ctrl-Z";

  const std::optional<SauceRecord> plain = Parse(ArtWithSauce(art, RecordFields{}));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->Comments.empty());
  EXPECT_EQ(plain->Start, art.size() + 1);

  RecordFields missing_block;
  // Three lines would need 5 + 3 * 64 = 197 bytes, and 300 stand before the record. There is room
  // enough, so it is the missing COMNT mark that has to be noticed.
  missing_block.CommentCount = 3;  // the record says 3 lines, but no block stands before it
  const std::optional<SauceRecord> no_block = Parse(ArtWithSauce(std::string(300, 'x'), missing_block));
  ASSERT_TRUE(no_block);
  EXPECT_TRUE(no_block->Comments.empty());
  // 300 bytes of art and Ctrl-Z: without a comment block, Start is the record itself.
  EXPECT_EQ(no_block->Start, 301u);

  // Drops the Ctrl-Z, leaving the bare 128-byte record with nothing before it.
  const std::string record_only = SauceBytes(RecordFields{}, 0).substr(1);
  ASSERT_EQ(record_only.size(), 128u);
  ASSERT_TRUE(Parse(record_only)) << "a file of exactly one record";
  EXPECT_EQ(Parse(record_only)->Start, 0u);

  // Like the good record but for its last version digit, so that both the name and the version
  // must match.
  RecordFields foreign;
  foreign.Id = "SAUCE01";
  for (const std::string& no_record : {std::string(), std::string("SAUCE00"), record_only.substr(1),
                                       file.substr(0, file.size() - 1), ArtWithSauce(art, foreign),
                                       std::string(500, 'x'), record_only + "\n"}) {
    // A record has to be complete and end exactly at the file's last byte: one byte missing at
    // either end, or one line feed after it, and there is none.
    EXPECT_FALSE(Parse(no_record)) << no_record.size() << " bytes";
  }
}

TEST(Sauce, ControlBytesStayBytesInTheRecordAndBecomeQuestionMarksInTheInfo) {
  RecordFields hostile;
  hostile.Title = "\x1b]0;owned\x07\x1b[2J";
  // The length is given because the text starts with a zero byte, which would otherwise end it.
  // The literal is split so that 31 is not read as more digits of the hex escape; the font name
  // below is split for the same reason.
  hostile.Author = std::string("\0\x9b" "31m", 5);
  hostile.Group = "\x7f\x0d\x0a";
  hostile.Date = "1996\x1b[5n";
  hostile.FontName = "\x1b" "c";
  hostile.Comments = {"\x1bP$q\x1b\\"};
  const std::optional<SauceRecord> record = Parse(ArtWithSauce("x", hostile));
  ASSERT_TRUE(record);
  // The parser hands the bytes on unchanged, so whoever prints a field has to replace the control
  // bytes, as SauceInfoText does.
  EXPECT_EQ(record->Title, "\x1b]0;owned\x07\x1b[2J");
  const std::string info = SauceInfoText("hostile\x1b[?1049h.ans", record);
  for (const char byte : info) {
    // Plain char may be signed. Bytes above 127, which are part of UTF-8 characters here, would
    // then be negative and count as control bytes.
    const auto value = static_cast<unsigned char>(byte);
    EXPECT_TRUE(value >= 32 || byte == '\n') << "control byte " << int{value} << " in\n" << info;
  }
  // Escape, bell and escape each became one question mark, while the harmless characters between
  // them stayed.
  EXPECT_NE(info.find("?]0;owned??[2J"), std::string::npos) << info;
  EXPECT_NE(info.find("\u00a231m"), std::string::npos) << "CSI byte 155 is the cent glyph: " << info;
  // The file's name is as foreign as the record's fields and goes through the same replacement.
  EXPECT_NE(info.find("hostile?[?1049h.ans"), std::string::npos) << info;
}

TEST(Sauce, IceColoursWhenTheFlagIsSetOnACharacterFormatOrForcedByTheUser) {
  struct Case {
    uint8_t DataType;
    uint8_t FileType;
    uint8_t Flags;
    bool Ice;
  };
  // Only bit 0 of the flags counts: 0x12 has other bits set and gives false, 0x13 adds bit 0 and
  // gives true. With the bit set the data type and the file type still decide: of data type 1,
  // file types 3, 6 and 9 are refused.
  const Case cases[] = {
      {1, 1, 0x01, true},  {1, 1, 0x00, false}, {1, 1, 0x12, false}, {1, 1, 0x13, true},
      {1, 0, 0x01, true},  {1, 2, 0x01, true},  {1, 4, 0x01, true},  {1, 5, 0x01, true},
      {1, 8, 0x01, true},  {1, 3, 0x01, false}, {1, 6, 0x01, false}, {1, 9, 0x01, false},
      {5, 80, 0x01, true}, {2, 1, 0x01, false}, {0, 1, 0x01, false},
  };
  for (const Case& c : cases) {
    RecordFields fields;
    fields.DataType = c.DataType;
    fields.FileType = c.FileType;
    fields.Flags = c.Flags;
    const std::optional<SauceRecord> record = Parse(ArtWithSauce("art", fields));
    ASSERT_TRUE(record);
    EXPECT_EQ(AsksForIceColours(*record), c.Ice)
        << "data type " << int{c.DataType} << ", file type " << int{c.FileType} << ", flags " << int{c.Flags};
    // The file has a say only under AsFileAsks; the other two choices give the same answer for
    // every record in the table.
    EXPECT_EQ(ShowsIceColours(BlinkChoice::AsFileAsks, record), c.Ice);
    EXPECT_TRUE(ShowsIceColours(BlinkChoice::Ice, record));
    EXPECT_FALSE(ShowsIceColours(BlinkChoice::Blink, record));
  }
  // A file without a record cannot ask for anything, so it blinks unless the user has chosen iCE
  // colours.
  EXPECT_FALSE(ShowsIceColours(BlinkChoice::AsFileAsks, std::nullopt));
  EXPECT_TRUE(ShowsIceColours(BlinkChoice::Ice, std::nullopt));
}

TEST(Sauce, TheViewerSetsIceColoursPerFileAndNeverShowsTheRecord) {
  EngineRig rig;
  // The default flag byte is 1, which asks for iCE colours.
  RecordFields ice;
  ice.Comments = {"notes"};
  // No Ctrl-Z before the record: it still is no part of the picture.
  rig.Interpret("\x1b[5;41mlit" + SauceBytes(ice, 3).substr(1));
  EXPECT_TRUE(rig.backend.IceColours());
  EXPECT_EQ(rig.Row(1), "lit");
  // Blink 0x80, red background 0x40 and grey text 7 make 0xC7. The colours are a setting of the
  // display, and the cells are the same in both modes.
  EXPECT_EQ(rig.At(1, 1).Attribute, 0xC7) << "the screen keeps the blink bit";
  EXPECT_EQ(rig.Row(2), "");

  rig.Interpret("plain");
  EXPECT_FALSE(rig.backend.IceColours()) << "until the next file";
  RecordFields blinking;
  // Replaces the default 1, so this file has a record and yet does not ask for iCE colours.
  blinking.Flags = 0;
  rig.Interpret(ArtWithSauce("blinks", blinking));
  EXPECT_FALSE(rig.backend.IceColours());
  EXPECT_EQ(rig.Row(1), "blinks");

  // The choice is kept by the viewer and outweighs the files from here on: first one without a
  // record, then one whose record asks for the opposite.
  rig.viewer.SetBlinkChoice(BlinkChoice::Ice);
  rig.Interpret("plain");
  EXPECT_TRUE(rig.backend.IceColours());
  rig.viewer.SetBlinkChoice(BlinkChoice::Blink);
  rig.Interpret(ArtWithSauce("art", ice));
  EXPECT_FALSE(rig.backend.IceColours());
}

TEST(Sauce, InfoPrintsEachNamedFileOrSaysItHasNoRecord) {
  const std::string kAnsiFormat = "  Format:     ANSI (the default)\n";
  // Expected for all three files, as none of them has a line feed in its art.
  const std::string kPcLineFeed = "  Line feed:  pc (a CR or no LF in its first 64 KiB: LF only moves down)\n";
  const std::string kDefaultLook =
      "  Spacing:    8-dot cells, 640 pixels wide (the default)\n"
      "  Aspect:     square pixels (the default)\n"
      "  Font used:  code page 437 (the default)\n";
  TempDir dir;
  RecordFields fields;
  fields.Comments = {"drawn for the harbour pack", "with thanks"};
  dir.Write("harbour.ans", ArtWithSauce("art", fields));
  dir.Write("plain.ans", "just art");
  dir.Write("tiny.ans", "x");
  std::FILE* out = std::tmpfile();
  FailureReport failures("zarpoq");
  // Found as the viewer finds them: without regard to case, and with the default extension.
  const int code = PrintSauceInfo({dir.Path() + "HARBOUR.ANS", "/M", dir.Path() + "p*.ans", dir.Path() + "tiny",
                                   dir.Path() + "missing.ans"},
                                  out, failures);
  // The files come in the order of the arguments, under their names on disk: HARBOUR.ANS is
  // printed as harbour.ans. The switch /M is passed over. The size is the 3 bytes of the art,
  // without the record, and flag value 1 leaves spacing and aspect at their defaults.
  EXPECT_EQ(WrittenAndClosed(out), dir.Path() + "harbour.ans\n"
                           "  Title:      Harbour at Dusk\n"
                           "  Author:     kelvora\n"
                           "  Group:      ZARPO crew\n"
                           "  Date:       1996-05-04\n"
                           "  Type:       Character, ANSi\n"
                           "  Size:       80 x 25 (width x lines), 3 bytes\n"
                           "  Flags:      1 (iCE colours, legacy letter spacing, legacy aspect ratio)\n"
                           "  Font:       IBM VGA\n"
                           "  Comments:   drawn for the harbour pack\n"
                           "              with thanks\n"
                           "  Format:     ANSI (the default)\n"
                           "  Line feed:  pc (a CR or no LF in its first 64 KiB: LF only moves down)\n"
                           "  Spacing:    8-dot cells, 640 pixels wide (the default)\n"
                           "  Aspect:     square pixels (the default)\n"
                           "  Font used:  code page 437 (the record's IBM VGA)\n" +
                               dir.Path() + "plain.ans: no SAUCE record\n" + kAnsiFormat + kPcLineFeed + kDefaultLook +
                               dir.Path() + "tiny.ans: no SAUCE record\n" + kAnsiFormat + kPcLineFeed + kDefaultLook);
  // The missing file is named in the report and not among the printed records. It makes the code 1
  // although the other three were printed.
  EXPECT_EQ(failures.Text(), "zarpoq: " + dir.Path() + "missing.ans: no such file\n");
  EXPECT_EQ(code, 1);
}

// A picture with a palette and a font of its own says so, and where each is shown; one without says nothing more.
TEST(Sauce, InfoSaysWhatAPictureBringsOfItsOwn) {
  TempDir dir;
  // Two columns, one row and a font 8 lines high; flag 1 announces the palette and flag 2 the
  // font. The parts must follow in this order: header, palette, font, cells.
  dir.Write("own.xb", XBinHeader(2, 1, 8, 1 | 2) + SixBitBytes(TestPalette()) + TestFont(8) +
                          CellBytes({{'A', 7}, {'B', 7}}));
  dir.Write("plain.bin", CellBytes({{'A', 7}, {'B', 7}}));
  std::FILE* out = std::tmpfile();
  FailureReport failures("zarpoq");
  EXPECT_EQ(PrintSauceInfo({dir.Path() + "own.xb", dir.Path() + "plain.bin"}, out, failures), 0);
  const std::string info = WrittenAndClosed(out);
  const size_t plain = info.find("plain.bin");
  // Has to stop the test here, since substr would throw if the name were not found.
  ASSERT_NE(plain, std::string::npos) << info;
  // Cuts the text where the second file begins, so that a line is credited to the right picture.
  const std::string own = info.substr(0, plain);
  EXPECT_NE(own.find("  Palette:    the file's own 16 colours"), std::string::npos) << own;
  EXPECT_NE(own.find("  Own font:   8x8, 256 glyphs (drawn in the window and in --png; a terminal cannot show a font)\n"),
            std::string::npos) << own;
  EXPECT_EQ(info.substr(plain).find("Palette:"), std::string::npos) << info;
  EXPECT_EQ(info.substr(plain).find("Own font:"), std::string::npos) << info;
}

}  // namespace
}  // namespace zarpo
