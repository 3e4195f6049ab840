// A shown file's look: the letter spacing, aspect and font its SAUCE record asks for or the options
// give, the viewer handing it to the back end for the file's display and its status line only, and
// --info's account of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_look.h"
#include "programs/quick/long_options.h"
#include "programs/quick/sauce_info.h"
#include "sauce_bytes.h"
#include "test_support.h"

namespace zarpo {
namespace {

// The defaults give data type 1 and file type 1, a kind of file whose spacing and aspect flags are
// honoured. The table below also passes 5/80, whose flags count as well, and 1/3 and 2/0, whose
// flags are ignored.
SauceRecord RecordWith(uint8_t flags, std::string font = "IBM VGA", uint8_t data_type = 1, uint8_t file_type = 1) {
  SauceRecord record;
  record.DataType = data_type;
  record.FileType = file_type;
  record.Flags = flags;
  record.FontName = std::move(font);
  return record;
}

// Each setting is a two-bit field: spacing in bits 1 and 2, aspect in bits 3 and 4. The values
// come to 4, 2, 8 and 16, so they can be joined with | as long as each field is set once. Bit 0 is
// the iCE flag.
constexpr uint8_t kNineDots = 2 << 1, kEightDots = 1 << 1, kLegacyAspect = 1 << 3, kSquare = 2 << 3;

// Each row pairs a record, or none, with the options, and expects the look along with where each
// setting came from. An option beats the record, and the record beats the default.
TEST(FileLook, TheRecordsFlagsAndFontOrTheOptions) {
  LookChoices nine_dos;
  nine_dos.Spacing = SpacingChoice::Nine;
  nine_dos.Aspect = AspectChoice::Dos;
  LookChoices eight_square;
  eight_square.Spacing = SpacingChoice::Eight;
  eight_square.Aspect = AspectChoice::Square;
  eight_square.Font = "IBM EGA 850";
  const struct {
    const char* Name;
    std::optional<SauceRecord> Record;
    LookChoices Choices;
    int Spacing;
    bool Legacy;
    int CodePage;
    // Reasons are kept per setting, since one record can decide some and not others. With flags 6
    // | 24 both bits of each field are set, which is no valid value, so spacing and aspect fall
    // back to the default while the font still counts as the record's.
    LookReason SpacingReason, AspectReason, FontReason;
  } cases[] = {
      {"no record", std::nullopt, {}, 8, false, 437, LookReason::Default, LookReason::Default, LookReason::Default},
      {"9 dots, legacy aspect", RecordWith(kNineDots | kLegacyAspect), {}, 9, true, 437, LookReason::Record,
       LookReason::Record, LookReason::Record},
      {"8 dots, square", RecordWith(kEightDots | kSquare | 1), {}, 8, false, 437, LookReason::Record,
       LookReason::Record, LookReason::Record},
      {"no preference", RecordWith(0, ""), {}, 8, false, 437, LookReason::Default, LookReason::Default,
       LookReason::Default},
      {"invalid values", RecordWith(6 | 24), {}, 8, false, 437, LookReason::Default, LookReason::Default,
       LookReason::Record},
      {"binary text", RecordWith(kNineDots | kLegacyAspect, "IBM VGA 866", 5, 80), {}, 9, true, 866,
       LookReason::Record, LookReason::Record, LookReason::Record},
      {"RIP script has no such flags", RecordWith(kNineDots | kLegacyAspect, "IBM VGA", 1, 3), {}, 8, false, 437,
       LookReason::Default, LookReason::Default, LookReason::Record},
      {"a bitmap has no such flags", RecordWith(kNineDots, "", 2, 0), {}, 8, false, 437, LookReason::Default,
       LookReason::Default, LookReason::Default},
      {"options over no record", std::nullopt, nine_dos, 9, true, 437, LookReason::Option, LookReason::Option,
       LookReason::Default},
      {"options over the record", RecordWith(kNineDots | kLegacyAspect, "IBM VGA 866"), eight_square, 8, false, 850,
       LookReason::Option, LookReason::Option, LookReason::Option},
      {"an Amiga font", RecordWith(0, "Amiga Topaz 2+"), {}, 8, false, 437, LookReason::Default,
       LookReason::Default, LookReason::Record},
  };
  for (const auto& test_case : cases) {
    // In the row "options over the record" the flags are 4 | 8 and the font is IBM VGA 866, yet
    // eight_square turns all three around: 8 dots, no legacy aspect, code page 850.
    const LookDecision decision = DecideFileLook(test_case.Choices, test_case.Record);
    EXPECT_EQ(decision.Look.LetterSpacing, test_case.Spacing) << test_case.Name;
    EXPECT_EQ(decision.Look.LegacyAspect, test_case.Legacy) << test_case.Name;
    // A font that gives no code page still leaves 437 here, with Record as its reason: the Amiga
    // row shows that the reason tells who named the font, not whether it could be used.
    EXPECT_EQ(decision.Look.CodePage, test_case.CodePage) << test_case.Name;
    EXPECT_EQ(decision.Spacing, test_case.SpacingReason) << test_case.Name;
    EXPECT_EQ(decision.Aspect, test_case.AspectReason) << test_case.Name;
    EXPECT_EQ(decision.Font, test_case.FontReason) << test_case.Name;
  }
}

// A known name without a number means 437. Otherwise exactly one space and a plain number must
// follow, in the right letter case; a doubled or trailing space, a sign or a missing space gives
// no code page.
TEST(FileLook, CodePagesOfPcFontNames) {
  const struct {
    const char* Name;
    std::optional<int> CodePage;
  } cases[] = {{"IBM VGA", 437},        {"IBM VGA 866", 866},   {"IBM VGA50 850", 850}, {"IBM EGA 865", 865},
               {"IBM EGA43 857", 857},  {"IBM EGA43", 437},     {"IBM VGA 737", 737},   {"IBM VGA50", 437},
               {"IBM VGA25G 850", {}},  {"IBM VGA 8x6", {}},    {"IBM VGA  866", {}},   {"IBM VGA ", {}},
               {"IBM VGA866", {}},      {"Amiga Topaz 1", {}},  {"C64 PETSCII shifted", {}}, {"ibm vga 866", {}},
               {"IBM VGA -866", {}},    {"", {}}};
  for (const auto& test_case : cases) {
    EXPECT_EQ(CodePageOfFontName(test_case.Name), test_case.CodePage) << test_case.Name;
  }
}

TEST(FileLook, OptionsForEveryFile) {
  const CommandLine line = ParseCommandLine({"--letter-spacing=9", "--aspect=dos", "--font=IBM VGA 866", "art.ans"});
  // An assertion rather than an expectation, as the options of a line that failed to parse would
  // tell nothing.
  ASSERT_EQ(line.Error, "");
  EXPECT_EQ(line.Options.Look.Spacing, SpacingChoice::Nine);
  EXPECT_EQ(line.Options.Look.Aspect, AspectChoice::Dos);
  EXPECT_EQ(line.Options.Look.Font, "IBM VGA 866");
  EXPECT_EQ(line.Arguments, std::vector<std::string>{"art.ans"});
  const CommandLine other = ParseCommandLine({"--letter-spacing=8", "--aspect=square", "--ice"});
  EXPECT_EQ(other.Options.Look.Spacing, SpacingChoice::Eight);
  EXPECT_EQ(other.Options.Look.Aspect, AspectChoice::Square);
  EXPECT_EQ(other.Options.Look.Blink, BlinkChoice::Ice);
  // A missing value and an empty one are told apart: "--letter-spacing" alone "needs a value",
  // while "--font=" is refused for the value "".
  for (const auto& [argument, error] : std::initializer_list<std::pair<std::string, std::string>>{
           {"--letter-spacing=10", "--letter-spacing takes 8|9, not \"10\""},
           {"--letter-spacing", "--letter-spacing needs a value: 8|9"},
           {"--aspect=4:3", "--aspect takes square|dos, not \"4:3\""},
           {"--font=", "--font takes NAME, not \"\""}}) {
    EXPECT_EQ(ParseCommandLine({argument}).Error, error) << argument;
  }
}

// The look at each presented frame, with the screen's text.
struct PresentedLook {
  std::string Text;
  // Copied when the frame is presented, because the back end's look has changed again by the time
  // the frames are checked.
  FileLook Look;
};

TEST(FileLook, TheViewerDrawsTheFileAndItsStatusLineInItsLookAndWhatFollowsAsUsual) {
  EngineRig rig;
  std::vector<PresentedLook> frames;
  // Set before View, so that the frames of the whole run are caught, from the file through to the
  // menu.
  rig.backend.OnPresent = [&](const ScreenBuffer& screen) {
    frames.push_back({ScreenText(screen, 1, 25), rig.backend.Look()});
  };
  RecordFields fields;
  // The flags come to 1 + 4 + 8 = 13: iCE colours, 9 dots and legacy aspect, which is what
  // file_look spells out below.
  fields.Flags = 1 | kNineDots | kLegacyAspect;
  fields.FontName = "IBM VGA 866";
  ViewOptions options;
  options.PromptAfterView = true;  // the file menu after the file
  // Both keys are queued ahead of View in the order they are needed: the space ends the wait at
  // the status line, then 27, Escape, leaves the menu.
  rig.backend.ScheduleKey(0, ' ');     // past "Press any key!"
  rig.backend.ScheduleKey(0, 27);      // out of the menu
  rig.View(ArtWithSauce("\x80 art", fields), options);
  FileLook file_look;
  file_look.Ice = true;
  file_look.LetterSpacing = 9;
  file_look.LegacyAspect = true;
  file_look.CodePage = 866;
  FileLook usual;
  usual.Ice = true;  // the iCE choice holds until the next file
  // Without these two the loop would pass even if the status line or the menu never appeared.
  bool status_seen = false, menu_seen = false;
  for (const PresentedLook& frame : frames) {
    // Frames are told apart by their text. One that shows neither the menu nor the prompt counts
    // as the file's own display and must have the file's look.
    if (frame.Text.find("TAB To Select") != std::string::npos) {
      menu_seen = true;
      EXPECT_EQ(frame.Look, usual) << "the file menu is drawn as usual";
    } else if (frame.Text.find("Press any key!") != std::string::npos) {
      status_seen = true;
      EXPECT_EQ(frame.Look, file_look) << "the status line is drawn in the file's look";
    } else {
      EXPECT_EQ(frame.Look, file_look) << frame.Text;
    }
  }
  EXPECT_TRUE(status_seen);
  EXPECT_TRUE(menu_seen);
  EXPECT_EQ(rig.backend.Look(), usual);

  // The options hold for a file without a record; its end gives the usual look back.
  LookChoices choices;
  choices.Spacing = SpacingChoice::Nine;
  choices.Font = "IBM EGA 850";
  rig.viewer.SetLookChoices(choices);
  // Frames left from the first file would otherwise satisfy the check for emptiness below.
  frames.clear();
  rig.View("plain");
  // Must stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back().Look.LetterSpacing, 9);
  EXPECT_EQ(frames.back().Look.CodePage, 850);
  // Compared with a default look and not with usual: the iCE choice of the first file is gone once
  // this file, which has no record, has been shown.
  EXPECT_EQ(rig.backend.Look(), FileLook{});
}

TEST(FileLook, InfoGivesEachSettingWithItsReason) {
  // Stands in for the fonts on hand: 850 at every height, 866 only at 16 lines, and no others.
  // This brings out the full, the partial and the missing case.
  const FaceAvailable console_data = [](int code_page, int height) {
    return code_page == 850 || (code_page == 866 && height == 16);
  };
  const auto look_lines = [&](const std::optional<SauceRecord>& record, const LookChoices& choices) {
    return LookInfoText(record, choices, console_data);
  };
  // 80 columns of 9 dots make 720 pixels, and 720 * 3 / 4 gives the 540 lines. Code page 866 lacks
  // its 8-line font here, so the 43 and 50 row modes fall back to 437.
  EXPECT_EQ(look_lines(RecordWith(kNineDots | kLegacyAspect, "IBM VGA 866"), {}),
            "  Spacing:    9-dot cells, 720 pixels wide (as the record asks)\n"
            "  Aspect:     stretched to 4:3, 400 lines shown as 540 (as the record asks)\n"
            "  Font used:  code page 866 in 25 rows, code page 437 in 43 and 50 (the record's IBM VGA 866: its 8x8 font "
            "is not available)\n");
  LookChoices options;
  options.Aspect = AspectChoice::Dos;
  options.Font = "IBM VGA 850";
  // Spacing is left unset, so one text shows both a default and option reasons. With 8 dots the
  // width is 640, and 640 * 3 / 4 gives 480 lines.
  EXPECT_EQ(look_lines(std::nullopt, options),
            "  Spacing:    8-dot cells, 640 pixels wide (the default)\n"
            "  Aspect:     stretched to 4:3, 400 lines shown as 480 (as --aspect says)\n"
            "  Font used:  code page 850 (--font=IBM VGA 850)\n");
  // In the last name the escape byte comes out as ? and byte 0x80 as the UTF-8 form of its code
  // page 437 character, so printing the name sends no control sequence to the terminal.
  const struct {
    const char* Font;
    const char* Used;
  } fonts[] = {{"IBM EGA 737", "code page 437 (the record's IBM EGA 737: the code page 737 font is not available)"},
               {"Amiga Topaz 1", "code page 437 (the record's Amiga Topaz 1 is not a PC font)"},
               {"IBM VGA", "code page 437 (the record's IBM VGA)"},
               {"\x1b[2J\x80", "code page 437 (the record's ?[2J\xc3\x87 is not a PC font)"}};
  for (const auto& font : fonts) {
    const std::string text = look_lines(RecordWith(kSquare, font.Font), {});
    // The label in front and the line break behind make this match the whole line, so extra words
    // after the reason would fail too.
    EXPECT_NE(text.find(std::string("  Font used:  ") + font.Used + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("square pixels (as the record asks)"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace zarpo
