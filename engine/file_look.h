#pragma once
// How a shown file is drawn by a VGA card: the iCE choice, the letter spacing, the aspect and the
// font, each as the file's SAUCE record asks unless the user chose for every file. Only back ends that
// draw the card's pixels (the window, the pictures) show the last three.

#include <optional>
#include <string>
#include <string_view>

#include "engine/sauce.h"
#include "platform/backend.h"

namespace zarpo {

enum class SpacingChoice { AsFileAsks, Eight, Nine };
enum class AspectChoice { AsFileAsks, Square, Dos };

// The user's choices for every file shown.
struct LookChoices {
  BlinkChoice Blink = BlinkChoice::AsFileAsks;
  SpacingChoice Spacing = SpacingChoice::AsFileAsks;
  AspectChoice Aspect = AspectChoice::AsFileAsks;
  std::string Font;  // a SAUCE font name for every file; empty: the font that each file's record names
  bool UsualColumns = false;  // every file on the usual 80 columns, whatever width its record asks for
};

// Where a setting of the look came from.
enum class LookReason { Default, Record, Option };

struct LookDecision {
  FileLook Look;
  LookReason Spacing = LookReason::Default;
  LookReason Aspect = LookReason::Default;
  LookReason Font = LookReason::Default;
  std::string FontName;  // the name that decided the font (the record's or the option's)
  int Columns = 80;      // the screen's width for the file
  LookReason ColumnsReason = LookReason::Default;
};

// The letter spacing that the record asks for (8 or 9), when it asks for one.
std::optional<int> AsksForLetterSpacing(const SauceRecord& record);
// Whether the record asks for the legacy aspect (true) or square pixels (false), when it asks.
std::optional<bool> AsksForLegacyAspect(const SauceRecord& record);
// The code page of a PC font name ("IBM VGA", "IBM VGA 866", "IBM EGA43 850", ...); nothing for any
// other name (an Amiga or C64 font, say). A name without a number is code page 437.
std::optional<int> CodePageOfFontName(std::string_view name);

// The width a character file's record asks for its screen: its width (TInfo1) where that is wider
// than the usual 80 columns and at most kMaxScreenColumns; nothing otherwise.
std::optional<int> AsksForColumns(const SauceRecord& record);

LookDecision DecideFileLook(const LookChoices& choices, const std::optional<SauceRecord>& record);

}  // namespace zarpo
