// The long options of the window back end and of PNG pictures.

#include <gtest/gtest.h>

#include "programs/quick/long_options.h"

namespace zarpo {
namespace {

// Checks that ParseCommandLine sorts the window and PNG options from the file arguments and
// reports a refused option in Error, and that the help shows them.
TEST(WindowOptions, WindowScaleAndPng) {
  const CommandLine line = ParseCommandLine({"--window", "--scale=3", "--png=out/", "a.ans"});
  EXPECT_EQ(line.Error, "");
  EXPECT_TRUE(line.Options.Window);
  EXPECT_EQ(line.Options.Scale, 3);
  EXPECT_EQ(line.Options.Png, "out/");
  EXPECT_EQ(line.Arguments, std::vector<std::string>{"a.ans"});
  EXPECT_EQ(ParseCommandLine({"a.ans"}).Options.Scale, 0) << "the largest that fits";

  // The scale runs from 1 to 8, so 0, 9 and 12 fail; --png needs a value that is not empty, and
  // --window takes none.
  for (const char* refused : {"--scale=0", "--scale=9", "--scale=12", "--scale=x", "--scale", "--png", "--png=",
                              "--window=yes"}) {
    EXPECT_NE(ParseCommandLine({refused}).Error, "") << refused;
  }
  const std::string help = LongOptionsHelp();
  for (const char* shown : {"--window", "--scale=1-8", "--png=OUT"}) {
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace zarpo
