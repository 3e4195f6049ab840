// Outside text in the programs' own messages: nothing that could act on a terminal gets through.

#include "platform/message_text.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace zarpo {
namespace {

TEST(MessageText, FileNamesKeepTheirUtf8AndLoseEveryControlAndInvalidByte) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"art.ans", "art.ans"},
      {"caf\xC3\xA9 \xE6\x97\xA5.ans", "caf\xC3\xA9 \xE6\x97\xA5.ans"},    // é and a CJK character stay
      {"\x1B]0;owned\x07.ans", "?]0;owned?.ans"},                          // ESC and BEL
      {"a\x7F" "b", "a?b"},                                                // DEL
      {"\xC2\x9B" "31m\xC2\x9D" "0;x", "?31m?0;x"},                        // C1 CSI and OSC as UTF-8
      {"\x9B" "31m", "?31m"},                                              // a lone C1 byte is not UTF-8
      {"\xFF\xFE.ans", "??.ans"},                                          // invalid bytes
      {"\xC0\xAF", "??"},                                                  // an overlong slash
      {"\xED\xA0\x80", "???"},                                             // a surrogate
      {"\xE6\x97", "??"},                                                  // cut short
      {"\t\n\r", "???"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageName(c.name), c.shown) << c.name;
}

TEST(MessageText, Cp437TextGoesThroughTheTableWithItsControlsShownAsQuestionMarks) {
  EXPECT_EQ(MessageCp437("\x80\xE1 \xDB"), "\xC3\x87\xC3\x9F \xE2\x96\x88");  // Ç ß █
  EXPECT_EQ(MessageCp437("a\x1B[2Jb\x07"), "a?[2Jb?");
}

TEST(MessageText, AFatalReasonReachesItsHandlerWithTheNamesItHoldsMadeHarmless) {
  HeadlessBackend backend;
  Platform platform{backend, backend};
  std::string reported;
  platform.SetFatalHandler([&reported](const std::string& message) { reported = message; });
  platform.Fatal("cannot read art/\x1B]0;owned\x07.ans: Input/output error");
  EXPECT_EQ(reported, "cannot read art/?]0;owned?.ans: Input/output error");
}

}  // namespace
}  // namespace zarpo
