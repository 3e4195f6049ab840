// The line feed rules: a LF that the console carries out only moves down (pc), or also goes to
// column 1 as CR LF (newline, given to a file whose shown part has a LF and no CR in its first
// 64 KiB). The same file is shown paced (step by step) and unpaced (the one-pass reader): both
// must put the same cells in the same places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/line_feed.h"
#include "test_support.h"

namespace zarpo {
namespace {

const std::string E = "\x1b";

struct Glyph {
  int Column, Row;
  char Character;
};

struct LineFeedCase {
  const char* What;
  std::string Bytes;
  LineFeedChoice Choice;
  LineFeedRule Rule;
  std::vector<Glyph> Glyphs;  // where these characters must be
  bool Stopped = false;  // a page mark's question was answered "n"
};

std::vector<LineFeedCase> Cases() {
  using enum LineFeedChoice;
  using Rule = LineFeedRule;
  return {
      {"LF only", "ab\ncd\n", Auto, Rule::Newline, {{1, 1, 'a'}, {1, 2, 'c'}, {2, 2, 'd'}}},
      {"CR LF", "ab\r\ncd\r\n", Auto, Rule::Pc, {{1, 1, 'a'}, {1, 2, 'c'}, {2, 2, 'd'}}},
      {"LF only, pc chosen", "ab\ncd", Pc, Rule::Pc, {{3, 2, 'c'}, {4, 2, 'd'}}},
      {"CR LF, newline chosen", "ab\r\ncd", Newline, Rule::Newline, {{1, 2, 'c'}}},
      {"no line end at all", "abc", Auto, Rule::Pc, {{1, 1, 'a'}}},
      {"a CR just after the first 64 KiB", "a\n" + std::string(65'534, '\b') + "\rb\nc", Auto, Rule::Newline,
       {{1, 2, 'b'}, {1, 3, 'c'}}},
      {"a CR at the first 64 KiB's last byte", "a\n" + std::string(65'533, '\b') + "\rb\nc", Auto, Rule::Pc,
       {{1, 2, 'b'}, {2, 3, 'c'}}},
      {"a CR after the Ctrl-Z", "a\nb\x1a\r\n", Auto, Rule::Newline, {{1, 2, 'b'}}},
      {"a LF inside a sequence stays in it", "a\nb" + E + "[\nCc", Auto, Rule::Newline, {{1, 2, 'b'}, {3, 2, 'c'}}},
      {"a LF inside a music text is music", "a\nb" + E + "[MF\nC\x0e" "c", Auto, Rule::Newline,
       {{1, 2, 'b'}, {2, 2, 'c'}}},
      {"an 80-column line leaves its empty line", std::string(80, 'x') + "\nb\n", Auto, Rule::Newline,
       {{80, 1, 'x'}, {1, 2, ' '}, {1, 3, 'b'}}},
      {"a page mark after a bare LF", "A\n\x05" "B", Auto, Rule::Newline, {{1, 2, ' '}}, true},
      {"a page mark after a bare LF at a block's start", std::string(255, '.') + "\n\x05" "B", Auto, Rule::Newline,
       {{1, 5, ' '}}, true},
      {"a page mark after CR LF, newline chosen", "A\r\n\x05" "B", Newline, Rule::Newline, {{1, 2, ' '}}, true},
      {"Ctrl-E after a bare LF, pc chosen, is a glyph", "A\n\x05" "B", Pc, Rule::Pc, {{2, 2, '\x05'}, {3, 2, 'B'}}},
  };
}

TEST(LineFeedRule, EachFileGetsItsRuleAndPacedAndUnpacedDisplaysAgree) {
  for (const LineFeedCase& test_case : Cases()) {
    for (const uint16_t rate : {uint16_t{0}, uint16_t{19200}}) {
      if (rate != 0 && test_case.Bytes.size() > 4096) continue;  // a long file paced costs minutes of clock
      EngineRig rig;
      rig.viewer.SetLineFeedChoice(test_case.Choice);
      rig.backend.SetKeyWhenIdle('n');
      ViewOptions options;
      options.BaudRate = rate;
      options.PlayMusic = false;
      rig.Interpret(test_case.Bytes, options);
      const std::string where = std::string(test_case.What) + (rate == 0 ? ", unpaced" : ", paced");
      EXPECT_EQ(rig.viewer.State().LineFeed, test_case.Rule) << where;
      for (const Glyph& glyph : test_case.Glyphs) {
        EXPECT_EQ(static_cast<char>(rig.At(glyph.Column, glyph.Row).Character), glyph.Character)
            << where << " at " << glyph.Column << "," << glyph.Row;
      }
      EXPECT_EQ(rig.viewer.State().LastKey == kEscape, test_case.Stopped) << where;
    }
  }
}

TEST(LineFeedRule, TheSampleDecidesOnItsShownPart) {
  EXPECT_EQ(LineFeedRuleOf("a\nb"), LineFeedRule::Newline);
  EXPECT_EQ(LineFeedRuleOf("a\r\nb"), LineFeedRule::Pc);
  EXPECT_EQ(LineFeedRuleOf("a\rb"), LineFeedRule::Pc) << "a CR alone keeps the PC's rule";
  EXPECT_EQ(LineFeedRuleOf(""), LineFeedRule::Pc);
  EXPECT_EQ(LineFeedRuleOf("a\x1a\nb"), LineFeedRule::Pc) << "a LF after the Ctrl-Z is not shown";
  EXPECT_EQ(LineFeedRuleOf(std::string_view("a\n\0\r", 4)), LineFeedRule::Pc) << "a NUL ends nothing";
}

}  // namespace
}  // namespace zarpo
