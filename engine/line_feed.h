#pragma once
// What a line feed that the console carries out does. On the PC console it only moves down (the pc
// rule); art whose CR LF line ends were turned into bare LF on the way reads right only when each
// such LF also goes back to column 1, as CR LF does (the newline rule). The rule is chosen once per
// file when it is opened: from its first 64 KiB, unless the user decides it for every file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarpo {

class BlockFile;

enum class LineFeedRule {
  Pc,       // down only
  Newline,  // down and to column 1, as CR LF
};

// --line-feed: how each file's rule is chosen.
enum class LineFeedChoice { Auto, Pc, Newline };

// The bytes of a file that decide its rule.
constexpr size_t kLineFeedSampleBytes = 64 * 1024;

// The rule that a file's first bytes call for: newline where its shown part (up to its first Ctrl-Z)
// holds at least one LF and no CR.
LineFeedRule LineFeedRuleOf(std::string_view first_bytes);

// The rule of an open file under the choice (the sample read from its start, which it is left at).
LineFeedRule ChooseLineFeedRule(LineFeedChoice choice, BlockFile& file);

// The rule as --info names it: its name, and why the file got it.
std::string LineFeedRuleText(LineFeedChoice choice, LineFeedRule rule);

}  // namespace zarpo
