/*
 * Settles whether a LF also returns to column 1: a forced choice is answered without touching the
 * file, otherwise its opening bytes are sampled and judged, and the outcome can be worded with its
 * reason.
 */
#include "engine/line_feed.h"

#include <vector>

#include "platform/disk/block_file.h"

namespace zarpo {

LineFeedRule LineFeedRuleOf(std::string_view first_bytes) {
  // Without a Ctrl-Z, find gives npos and substr keeps everything; LF, Ctrl-Z, CR is judged on the
  // LF alone, so newline.
  const std::string_view shown = first_bytes.substr(0, first_bytes.find('\x1a'));
  const bool bare = shown.find('\n') != std::string_view::npos && shown.find('\r') == std::string_view::npos;
  return bare ? LineFeedRule::Newline : LineFeedRule::Pc;
}

LineFeedRule ChooseLineFeedRule(LineFeedChoice choice, BlockFile& file) {
  if (choice == LineFeedChoice::Pc) return LineFeedRule::Pc;
  if (choice == LineFeedChoice::Newline) return LineFeedRule::Newline;
  std::vector<uint8_t> sample(kLineFeedSampleBytes);
  size_t got = 0;
  const bool read = file.Seek(0) && file.Read(sample.data(), sample.size(), got);
  // Comes before the check of the read, so that a failed sample is rewound too.
  file.Seek(0);
  if (!read) return LineFeedRule::Pc;  // the display's own read reports the error
  return LineFeedRuleOf(std::string_view(reinterpret_cast<const char*>(sample.data()), got));
}

std::string LineFeedRuleText(LineFeedChoice choice, LineFeedRule rule) {
  const std::string name = rule == LineFeedRule::Newline ? "newline" : "pc";
  // A forced rule's name doubles as the option's value here, so the two spellings must stay alike.
  if (choice != LineFeedChoice::Auto) return name + " (--line-feed=" + name + ")";
  return rule == LineFeedRule::Newline ? name + " (a LF and no CR in its first 64 KiB: LF is CR LF)"
                                       : name + " (a CR or no LF in its first 64 KiB: LF only moves down)";
}

}  // namespace zarpo
