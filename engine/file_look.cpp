/*
 * Settles how one file is drawn from two sources, the user's choices and the file's optional SAUCE
 * record. DecideFileLook takes spacing, aspect and font in the same order: a user's choice wins,
 * then the record's wish, and otherwise the default of LookDecision stays. The AsksFor functions
 * return nothing when the record is of the wrong kind or its value asks for nothing, so a missing
 * wish is never mistaken for a setting.
 */
#include "engine/file_look.h"

#include <array>
#include <charconv>

namespace zarpo {

namespace {

constexpr uint8_t kCharacterData = 1;
constexpr uint8_t kBinaryTextData = 5;
// The character formats whose flags byte holds letter spacing and aspect: ASCII, ANSi and ANSiMation.
constexpr uint8_t kFirstFlaggedType = 0, kLastFlaggedType = 2;
constexpr int kLetterSpacingShift = 1, kAspectShift = 3;
constexpr int kEightDots = 1, kNineDots = 2;
constexpr int kLegacyAspect = 1, kSquarePixels = 2;

// The PC font families of the record's font names; the 50- and 43-row forms name the same faces.
// (The longer names first: "IBM VGA50" begins with "IBM VGA".)
constexpr std::array<std::string_view, 4> kPcFontFamilies = {"IBM VGA50", "IBM VGA", "IBM EGA43", "IBM EGA"};

// Binary text counts whatever its FileType holds; character data counts only for types 0 to 2.
// Other records may use the flags byte differently, so their bits must not be read as a look.
bool HasLookFlags(const SauceRecord& record) {
  if (record.DataType == kBinaryTextData) return true;
  return record.DataType == kCharacterData && record.FileType >= kFirstFlaggedType &&
         record.FileType <= kLastFlaggedType;
}

// Each wish is two bits wide. With Flags 12 (binary 1100), shift 1 gives 2, nine dots, and shift 3
// gives 1, the legacy aspect.
int FlagField(const SauceRecord& record, int shift) { return (record.Flags >> shift) & 3; }

}  // namespace

std::optional<int> AsksForLetterSpacing(const SauceRecord& record) {
  if (!HasLookFlags(record)) return std::nullopt;
  switch (FlagField(record, kLetterSpacingShift)) {
    case kEightDots:
      return 8;
    case kNineDots:
      return 9;
    default:
      return std::nullopt;
  }
}

std::optional<bool> AsksForLegacyAspect(const SauceRecord& record) {
  if (!HasLookFlags(record)) return std::nullopt;
  switch (FlagField(record, kAspectShift)) {
    case kLegacyAspect:
      return true;
    case kSquarePixels:
      return false;
    default:
      return std::nullopt;
  }
}

// Binary text is left out here, though its flags are read above.
std::optional<int> AsksForColumns(const SauceRecord& record) {
  if (record.DataType != kCharacterData || record.FileType < kFirstFlaggedType || record.FileType > kLastFlaggedType) {
    return std::nullopt;
  }
  const int width = record.TypeInfo[0];
  if (width <= kScreenColumns || width > kMaxScreenColumns) return std::nullopt;
  return width;
}

std::optional<int> CodePageOfFontName(std::string_view name) {
  for (const std::string_view family : kPcFontFamilies) {
    if (!name.starts_with(family)) continue;
    const std::string_view rest = name.substr(family.size());
    if (rest.empty()) return 437;
    // "IBM VGA 866" leaves " 866" here. A rest without the space means a different name, which is
    // why "IBM VGA50" has to be tried before "IBM VGA".
    if (rest.size() < 2 || rest[0] != ' ') return std::nullopt;
    int code_page = 0;
    const std::string_view digits = rest.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code_page);
    // The number must fill the whole rest: "866x" stops early and is refused, as are zero, a
    // negative number and one too big for int.
    if (error != std::errc() || end != digits.data() + digits.size() || code_page <= 0) return std::nullopt;
    return code_page;
  }
  return std::nullopt;
}

LookDecision DecideFileLook(const LookChoices& choices, const std::optional<SauceRecord>& record) {
  LookDecision decision;
  decision.Look.Ice = ShowsIceColours(choices.Blink, record);

  if (choices.Spacing != SpacingChoice::AsFileAsks) {
    decision.Look.LetterSpacing = choices.Spacing == SpacingChoice::Nine ? 9 : 8;
    decision.Spacing = LookReason::Option;
  } else if (const auto spacing = record ? AsksForLetterSpacing(*record) : std::nullopt) {
    decision.Look.LetterSpacing = *spacing;
    decision.Spacing = LookReason::Record;
  }

  if (choices.Aspect != AspectChoice::AsFileAsks) {
    decision.Look.LegacyAspect = choices.Aspect == AspectChoice::Dos;
    decision.Aspect = LookReason::Option;
  } else if (const auto legacy = record ? AsksForLegacyAspect(*record) : std::nullopt) {
    decision.Look.LegacyAspect = *legacy;
    decision.Aspect = LookReason::Record;
  }

  if (!choices.Font.empty()) {
    decision.FontName = choices.Font;
    decision.Font = LookReason::Option;
  } else if (record && !record->FontName.empty()) {
    decision.FontName = record->FontName;
    decision.Font = LookReason::Record;
  }
  if (decision.Font != LookReason::Default) {
    // A font name that yields no code page falls back to 437, while FontName still keeps the name
    // that was asked for.
    decision.Look.CodePage = CodePageOfFontName(decision.FontName).value_or(437);
  }

  if (const auto columns = record ? AsksForColumns(*record) : std::nullopt) {
    // The reason becomes Option only when the user's choice overrides a width the record asked
    // for; without such a wish it stays Default.
    decision.Columns = choices.UsualColumns ? kScreenColumns : *columns;
    decision.ColumnsReason = choices.UsualColumns ? LookReason::Option : LookReason::Record;
  }
  return decision;
}

}  // namespace zarpo
