// The programs' own long options: taken off the front of the command line into one record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/quick/long_options.h"
#include "programs/quick/usage_screens.h"
#include "test_support.h"

namespace zarpo {
namespace {

using Arguments = std::vector<std::string>;

// Parsing stops at the first argument that is not a long option, and from there on everything is
// handed over in its original order.
TEST(LongOptions, LeadingOptionsFillTheRecordAndTheRestIsLeftForTheProgram) {
  const CommandLine line = ParseCommandLine({"--palette=ansi", "--ice", "--info", "a.ans", "--blink", "/M"});
  EXPECT_EQ(line.Error, "");
  EXPECT_EQ(line.Options.Palette, PaletteChoice::Ansi);
  EXPECT_EQ(line.Options.Look.Blink, BlinkChoice::Ice) << "an option after the first path is the program's";
  EXPECT_TRUE(line.Options.Info);
  EXPECT_EQ(line.Arguments, (Arguments{"a.ans", "--blink", "/M"}));

  // The "--" itself is dropped: it is missing from the arguments that are left.
  const CommandLine ended = ParseCommandLine({"--blink", "--", "--help", "x"});
  EXPECT_EQ(ended.Options.Look.Blink, BlinkChoice::Blink);
  EXPECT_FALSE(ended.Options.Help) << "\"--\" ends the options";
  EXPECT_EQ(ended.Arguments, (Arguments{"--help", "x"}));

  const CommandLine last_wins = ParseCommandLine({"--ice", "--blink", "--palette=ansi", "--palette=vga"});
  EXPECT_EQ(last_wins.Options.Look.Blink, BlinkChoice::Blink);
  EXPECT_EQ(last_wins.Options.Palette, PaletteChoice::Vga);
  EXPECT_TRUE(last_wins.Arguments.empty());

  // "-x" already ends the options, so the --help behind it stays an argument and the record keeps
  // its defaults, which the next lines pin down.
  const CommandLine plain = ParseCommandLine({"-x", "--help"});
  EXPECT_FALSE(plain.Options.Help) << "a single dash is a path";
  EXPECT_EQ(plain.Options.Palette, PaletteChoice::Automatic);
  EXPECT_EQ(plain.Options.Look.Blink, BlinkChoice::AsFileAsks);
  EXPECT_EQ(plain.Options.LineFeed, LineFeedChoice::Auto);

  // 99999 is the largest size accepted; 100000 is refused in the table below. The size comes
  // before --png here, so whether a --png is present can only be judged once the leading options
  // have all been read.
  const CommandLine thumbnail = ParseCommandLine({"--thumbnail=99999", "--png=out", "--", "a.ans"});
  EXPECT_EQ(thumbnail.Error, "");
  EXPECT_EQ(thumbnail.Options.Thumbnail, 99999);
  EXPECT_EQ(thumbnail.Options.Png, "out");

  for (const auto& [value, choice] : {std::pair{"pc", LineFeedChoice::Pc}, std::pair{"newline", LineFeedChoice::Newline},
                                      std::pair{"auto", LineFeedChoice::Auto}}) {
    // The newline option goes first so that the auto case proves something: without it, a parser
    // that ignored the value would still end up with the default, Auto.
    EXPECT_EQ(ParseCommandLine({"--line-feed=newline", std::string("--line-feed=") + value}).Options.LineFeed, choice)
        << value;
  }
}

// Each control character in a quoted argument becomes one '?', even the two-byte \xc2\x9b, while
// the é stays. The literal is cut before "31m" because a \x escape would otherwise take in the
// digits that follow.
TEST(LongOptions, RefusedArgumentsGiveOneLineThatQuotesThemHarmlessly) {
  for (const auto& [argument, error] : std::initializer_list<std::pair<std::string, std::string>>{
           {"--colour", "unknown option \"--colour\" (--help lists the options)"},
           {"--\x1b]0;x\a", "unknown option \"--?]0;x?\" (--help lists the options)"},
           {"--a\xc2\x9b" "31m\xc3\xa9", "unknown option \"--a?31m\xc3\xa9\" (--help lists the options)"},
           {"--palette", "--palette needs a value: vga|ansi"},
           {"--palette=", "--palette takes vga|ansi, not \"\""},
           {"--palette=VGA", "--palette takes vga|ansi, not \"VGA\""},
           {"--ice=yes", "--ice takes no value"},
           {"--line-feed=lf", "--line-feed takes pc|newline|auto, not \"lf\""},
           {"--help=", "--help takes no value"},
           {"--format=ans", "--format takes NAME, not \"ans\""},
           {"--thumbnail=128", "--thumbnail needs --png=OUT"},
           {"--thumbnail=0", "--thumbnail takes SIZE, not \"0\""},
           {"--thumbnail=128px", "--thumbnail takes SIZE, not \"128px\""},
           {"--thumbnail=100000", "--thumbnail takes SIZE, not \"100000\""},
           {"---", "unknown option \"---\" (--help lists the options)"}}) {
    // A valid option before the refused one and a path after it show that neither changes the
    // message.
    const CommandLine line = ParseCommandLine({"--ice", argument, "file"});
    EXPECT_EQ(line.Error, error) << argument;
    EXPECT_EQ(line.Error.find('\n'), std::string::npos);
  }
}

TEST(LongOptions, HelpHasOneAlignedLinePerOptionAndTheUsageScreenLosesItsNote) {
  std::vector<std::string> lines;
  const std::string help = LongOptionsHelp();
  // Each step jumps just past the next newline. The help must end in a newline: the last step then
  // lands on help.size() and ends the loop, whereas a failed find would give npos + 1 = 0 and
  // start over.
  for (size_t start = 0; start < help.size(); start = help.find('\n', start) + 1) {
    lines.push_back(help.substr(start, help.find('\n', start) - start));
  }
  const Arguments names = {"--help",   "--version",        "--palette=vga|ansi", "--ice",
                           "--blink",  "--line-feed=pc|newline|auto", "--format=NAME", "--info", "--window",
                           "--scale=1-8", "--letter-spacing=8|9", "--aspect=square|dos", "--font=NAME",
                           "--columns=80|auto", "--png=OUT", "--thumbnail=SIZE"};
  // Must stop the test on a mismatch, since the code below indexes lines by the positions in
  // names.
  ASSERT_EQ(lines.size(), names.size()) << help;
  // Each line is two blanks, the option, then padding. The first line sets the column of the
  // description: for "--help" the search starts at 2 + 6 = 8, and the other lines must reach the
  // same column.
  const size_t text_column = lines[0].find_first_not_of(' ', 2 + names[0].size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, 2 + names[i].size() + 1), "  " + names[i] + " ") << lines[i];
    EXPECT_EQ(lines[i].find_first_not_of(' ', 2 + names[i].size()), text_column) << lines[i];
  }

  for (const Program program : {Program::Quick, Program::Show}) {
    HeadlessBackend backend;
    Platform platform(backend, backend);
    ShowUsage(platform, program, UsageNote::None);
    EXPECT_EQ(ScreenText(platform.Screen(), 1, 25).find("No Parameters"), std::string::npos);
    // Finding "/T#" proves that the screen was drawn; on a blank screen the check for the missing
    // note would pass as well.
    EXPECT_NE(ScreenText(platform.Screen(), 1, 25).find("/T#"), std::string::npos);
  }
}

}  // namespace
}  // namespace zarpo
