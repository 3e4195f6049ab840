#pragma once
// What a host sets before it browses: where the list box goes and how it looks, which keys are
// honoured, and how a browse starts. Every browse reads them afresh; a browse never changes them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarpo {

struct BrowserSettings {
  uint8_t BoxLeft = 0;    // 1..80 places the box's left edge; any other value centres it
  uint8_t BoxTop = 0;     // 1..KitRows-2 places its top edge; any other value gives row 5
  uint8_t ListRows = 0;   // 1..KitRows rows of entries in the short box; any other value gives 8
  uint8_t FileAttr = 49;  // attribute set of the directory search: read-only, directory, archive
  uint8_t BoxStyle = 2;   // frame style 0..9; 5..9 are styles 0..4 with a shadow
  uint8_t FrameFg = 11;
  uint8_t FrameBg = 0;
  uint8_t HighlightFg = 15;
  uint8_t ListBg = 1;
  uint8_t FileFg = 15;
  uint8_t DirFg = 14;
  uint8_t BarFg = 0;
  uint8_t BarBg = 3;
  bool AllowEscape = true;
  bool StartLong = true;
  uint8_t Columns = 5;
  bool ShowInfoArea = true;
  bool RestoreOnExit = true;
  bool AllowHelp = true;
  bool AllowToggle = true;
  bool AllowResize = true;
  uint8_t LongBoxBottom = 25;
  bool AllowSort = true;
  uint8_t InitialSortKey = 1;
  uint8_t InitialAscending = 1;  // exactly 1: ascending; anything else: descending
  bool AllowDirChange = true;
  bool SelectDirectories = false;
  bool AllowTyping = true;
};

// The defaults, in the colours of a colour display or of a monochrome one.
BrowserSettings DefaultBrowserSettings(bool colour_display);

// The texts that label keys in the header and the help box. They only label: the keys are fixed.
struct KeyLabelTexts {
  static constexpr size_t kHelpKeyLength = 3;
  static constexpr size_t kToggleKeyLength = 5;
  static constexpr size_t kKeyLabelLength = 5;
  // The nine help-box labels, in this order.
  enum Label { AltZ, AltB, AltC, AltO, AltS, AltN, AltE, AltT, AltD, kLabels };

  std::string HelpKeyLabel = "F1";
  std::string ToggleKeyLabel = "Space";
  std::array<std::string, kLabels> KeyLabels = {"Alt-Z", "Alt-B", "Alt-C", "Alt-O", "Alt-S",
                                                "Alt-N", "Alt-E", "Alt-T", "Alt-D"};

  // The labels as they are shown: cut to their longest.
  std::string_view HelpKey() const { return std::string_view(HelpKeyLabel).substr(0, kHelpKeyLength); }
  std::string_view ToggleKey() const {
    return std::string_view(ToggleKeyLabel).substr(0, kToggleKeyLength);
  }
  std::string_view Key(Label label) const {
    return std::string_view(KeyLabels[label]).substr(0, kKeyLabelLength);
  }
};

}  // namespace zarpo
