/*
 * Prints the SAUCE record of each file that the arguments name, followed by the format, line
 * feeds, spacing, aspect and font chosen for it. PrintSauceInfo drives the work: it expands an
 * argument into matches, opens each one, reads the record, has the engine's functions make the
 * choices and joins the lines that the helpers word. Text out of a record passes through
 * MessageCp437 and file names through MessageName before they are printed. A file that cannot be
 * read goes into the FailureReport and the run continues with the next; the exit code comes from
 * that report.
 */
#include "programs/quick/sauce_info.h"

#include <array>

#include "engine/formats/picture_reading.h"
#include "platform/disk/block_file.h"
#include "platform/disk/open_failure.h"
#include "platform/disk/pack_place.h"
#include "programs/quick/filespec_matches.h"
#include "programs/quick/quick_viewer.h"
#include "platform/message_text.h"
#include "platform/screen.h"
#include "platform/window/picture_stretch.h"
#include "programs/quick/view_options.h"

namespace zarpo {

namespace {

// The index is the record's DataType, so the order of the names is fixed. TypeText gives a value
// past the end as a number.
constexpr std::array<std::string_view, 9> kDataTypes = {"None",       "Character", "Bitmap",  "Vector",    "Audio",
                                                        "BinaryText", "XBin",      "Archive", "Executable"};
// Indexed by FileType, but only when the data type is kCharacterData; with another type the number
// is printed as it is.
constexpr std::array<std::string_view, 9> kCharacterTypes = {"ASCII",  "ANSi", "ANSiMation", "RIP script", "PCBoard",
                                                             "Avatar", "HTML", "Source",     "TundraDraw"};
// This table and the next are indexed by two bits of the flags, so each needs all four entries;
// "invalid" keeps the value 3 inside the array.
constexpr std::array<std::string_view, 4> kLetterSpacing = {"legacy", "8-pixel", "9-pixel", "invalid"};
constexpr std::array<std::string_view, 4> kAspectRatio = {"legacy", "stretched", "square", "invalid"};
constexpr uint8_t kCharacterData = 1;

// "  Label:" and the value in the column after the longest label; an empty label continues the line before.
std::string Line(std::string_view label, const std::string& value) {
  // A label may have 11 characters at most: with the two blanks and the colon it then fills the
  // 14. A longer one would make the unsigned subtraction below wrap round to a huge count. "Font
  // used" takes 12 and gets 2 blanks.
  constexpr size_t kValueColumn = 14;
  std::string line = "  " + std::string(label) + (label.empty() ? " " : ":");
  line.append(kValueColumn - line.size(), ' ');
  return line + value + "\n";
}

// Eight digits are regrouped, "19960704" to "1996-07-04", without a check that the month and day
// exist. Anything else, blanks included, is shown as it is stored.
std::string DateText(const std::string& date) {
  const bool digits = date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos;
  return digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) : MessageCp437(date);
}

// Data type 1 with file type 1 gives "Character, ANSi"; data type 5 with file type 80 gives
// "BinaryText, file type 80"; an unknown data type 12 begins with "type 12".
std::string TypeText(const SauceRecord& record) {
  const std::string data = record.DataType < kDataTypes.size() ? std::string(kDataTypes[record.DataType])
                                                                : "type " + std::to_string(record.DataType);
  if (record.DataType == kCharacterData && record.FileType < kCharacterTypes.size()) {
    return data + ", " + std::string(kCharacterTypes[record.FileType]);
  }
  return data + ", file type " + std::to_string(record.FileType);
}

// Bit 0 is the blink bit, bits 1 and 2 the letter spacing, bits 3 and 4 the aspect ratio. For 13,
// (13 >> 1) & 3 = 2 is "9-pixel" and (13 >> 3) & 3 = 1 is "stretched".
std::string FlagsText(const SauceRecord& record) {
  std::string text = std::to_string(record.Flags) + " (";
  // AsksForIceColours is asked first; "non-blink" is left for a record whose bit 0 is set although
  // that function says no.
  text += AsksForIceColours(record) ? "iCE colours" : (record.Flags & 1) != 0 ? "non-blink" : "blinking";
  text += ", " + std::string(kLetterSpacing[(record.Flags >> 1) & 3]) + " letter spacing";
  text += ", " + std::string(kAspectRatio[(record.Flags >> 3) & 3]) + " aspect ratio)";
  return text;
}

// The option is the name of the long option to blame, used only when the reason is Option. Default
// leaves the switch for the return at the end.
std::string ReasonText(LookReason reason, std::string_view option) {
  switch (reason) {
    case LookReason::Record:
      return "as the record asks";
    case LookReason::Option:
      return "as " + std::string(option) + " says";
    case LookReason::Default:
      break;
  }
  return "the default";
}

// The width is columns times dots: 80 columns make 720 pixels with 9-dot cells and 640 with 8-dot
// ones.
std::string SpacingText(const LookDecision& decision) {
  return std::to_string(decision.Look.LetterSpacing) + "-dot cells, " +
         std::to_string(decision.Columns * decision.Look.LetterSpacing) + " pixels wide (" +
         ReasonText(decision.Spacing, "--letter-spacing") + ")";
}

// The 400 is written into the text while the calculation takes kScreenLines, so the two have to be
// kept in step.
std::string AspectText(const LookDecision& decision) {
  const std::string shape = decision.Look.LegacyAspect
                                ? "stretched to 4:3, 400 lines shown as " +
                                      std::to_string(StretchedLines(kScreenLines, decision.Look.LetterSpacing, true))
                                : "square pixels";
  return shape + " (" + ReasonText(decision.Aspect, "--aspect") + ")";
}

// The font's code page and where it came from; a code page whose faces are missing is drawn in code
// page 437, and one whose 8x8 face alone is missing only in the 43- and 50-row modes.
std::string FontText(const LookDecision& decision, const FaceAvailable& available) {
  // Returns before the font name is looked at, since nobody chose one.
  if (decision.Font == LookReason::Default) return "code page 437 (the default)";
  const std::string name = decision.Font == LookReason::Record ? "the record's " + MessageCp437(decision.FontName)
                                                                : "--font=" + MessageName(decision.FontName);
  // A name without a PC code page falls back to 437, and the text keeps the name so that the
  // reader sees why.
  const std::optional<int> named = CodePageOfFontName(decision.FontName);
  if (!named) return "code page 437 (" + name + " is not a PC font)";
  const int code_page = *named;
  const std::string page = "code page " + std::to_string(code_page);
  // 437 is the fallback itself, so its faces are not asked about. Without an available function
  // nothing can be checked, and the page is given as named.
  if (code_page == 437 || !available) return page + " (" + name + ")";
  // The 16-line face serves 25 rows and the 8-line face 43 and 50. The case with neither is tested
  // first, so the two lines after it can each assume that the other face is there.
  const bool has16 = available(code_page, 16), has8 = available(code_page, 8);
  if (!has16 && !has8) return "code page 437 (" + name + ": the " + page + " font is not available)";
  if (!has16) return page + " in 43 and 50 rows, code page 437 in 25 (" + name + ": its 8x16 font is not available)";
  if (!has8) return page + " in 25 rows, code page 437 in 43 and 50 (" + name + ": its 8x8 font is not available)";
  return page + " (" + name + ")";
}

// The files that one argument names, found as the viewer finds them: ".ANS" added to a name without
// a period, wildcards and packs matched; standard input as itself. A filespec that matches nothing
// (a pack without art among them) is reported as the viewer reports it.
std::vector<FilespecMatch> NamedFiles(const std::string& argument, PackShelf& shelf, FailureReport& failures) {
  // The one match carries "-" as its Path, by which PrintSauceInfo knows standard input again.
  if (argument == kStandardInputArgument) return {{argument}};
  const std::string filespec = CompleteFilespec(argument);
  std::vector<FilespecMatch> matches = MatchFilespec(filespec, &shelf);
  if (matches.empty()) {
    const NotFoundReport report = ReportOfNoMatch(argument, filespec);
    // The failure is noted here and the empty list returned, so the caller's loop simply has
    // nothing to do.
    failures.Add(report.Name, report.Reason);
  }
  return matches;
}

// Why a file could not be opened, as the report says it.
std::string OpenFailureText(BlockFile::OpenResult result, const std::string& name, bool standard_input) {
  // These results already hold the reason. The rest is looked up by name in WhyNotOpened, except
  // for standard input, whose shown name is no path to ask about.
  switch (result) {
    case BlockFile::OpenResult::Encrypted:
      return "encrypted";
    case BlockFile::OpenResult::TooLarge:
      return "too large";
    case BlockFile::OpenResult::Damaged:
      return "damaged pack";
    default:
      break;
  }
  if (standard_input) return result == BlockFile::OpenResult::NotRegular ? "is a terminal" : "cannot be read";
  return WhyNotOpened(name);
}

// What a cell picture brings of its own, as the back ends show it: its palette and 24-bit colours
// in the window, --png and a truecolor terminal (the nearest of 256 colours in other terminals), its
// font in the window and --png only.
std::string OwnLookText(const CellPicture& picture) {
  // Each part is optional, and a picture with none of them gives an empty text, so no line is
  // printed.
  std::string text;
  if (picture.Palette) {
    text += Line("Palette", "the file's own 16 colours (exact in the window, in --png and in a truecolor "
                            "terminal, the nearest of 256 colours in other terminals)");
  }
  if (!picture.Colours.empty()) {
    text += Line("Colours", "24-bit colours of its own in each cell (exact in the window, in --png and in a "
                            "truecolor terminal, the nearest of 256 colours in other terminals)");
  }
  if (picture.Font) {
    text += Line("Own font", std::to_string(8) + "x" + std::to_string(picture.Font->Height) + ", " +
                                 std::to_string(picture.Font->Glyphs) +
                                 " glyphs (drawn in the window and in --png; a terminal cannot show a font)");
  }
  return text;
}

// A cell picture's own look, read from the file at its start; empty for a stream of characters.
std::string OwnLookOfFile(const FormatDecision& decision, BlockFile& file, const std::optional<SauceRecord>& record) {
  // The file must still be open and must already end where the record starts. Bytes that cannot be
  // read give no line at all; a picture that is refused gives a "Refused" line, which does not
  // count as a failure of the run.
  if (!IsCellPicture(decision.Format)) return "";
  const std::optional<std::string> bytes = ReadPictureBytes(file, record);
  if (!bytes) return "";
  const CellPictureRead read = ReadCellPicture(decision.Format, *bytes, record);
  return read.Refused() ? Line("Refused", read.Refusal) : OwnLookText(read.Picture);
}

}  // namespace

// One decision feeds all three lines, so they cannot contradict each other. It is made without a
// record too, from the choices alone.
std::string LookInfoText(const std::optional<SauceRecord>& record, const LookChoices& choices,
                         const FaceAvailable& available) {
  const LookDecision decision = DecideFileLook(choices, record);
  return Line("Spacing", SpacingText(decision)) + Line("Aspect", AspectText(decision)) +
         Line("Font used", FontText(decision, available));
}

// Without a record this is a single line; PrintSauceInfo still puts the format and look lines
// after it.
std::string SauceInfoText(std::string_view name, const std::optional<SauceRecord>& record) {
  const std::string shown_name = MessageName(name);
  if (!record) return shown_name + ": no SAUCE record\n";
  std::string text = shown_name + "\n";
  text += Line("Title", MessageCp437(record->Title));
  text += Line("Author", MessageCp437(record->Author));
  text += Line("Group", MessageCp437(record->Group));
  text += Line("Date", DateText(record->Date));
  text += Line("Type", TypeText(*record));
  // The size in bytes is the one the record states, not one measured on the file. The two numbers
  // are labelled width and lines whatever the data type is.
  text += Line("Size", std::to_string(record->TypeInfo[0]) + " x " + std::to_string(record->TypeInfo[1]) +
                           " (width x lines), " + std::to_string(record->FileSize) + " bytes");
  text += Line("Flags", FlagsText(*record));
  text += Line("Font", MessageCp437(record->FontName));
  // Only the first comment line gets the label; the empty label of the others keeps their text in
  // the same column.
  for (size_t line = 0; line < record->Comments.size(); ++line) {
    text += Line(line == 0 ? "Comments" : "", MessageCp437(record->Comments[line]));
  }
  return text;
}

// Failures are collected, not printed, so out receives nothing but the records; the caller prints
// the report afterwards.
int PrintSauceInfo(const std::vector<std::string>& arguments, std::FILE* out, FailureReport& failures,
                   LineFeedChoice line_feed, const LookChoices& choices, const FaceAvailable& available,
                   std::optional<FileFormat> format) {
  PackShelf shelf;  // a pack read for its matches is not read again for each member
  for (const std::string& argument : arguments) {
    // A switch names no file and would otherwise be searched for as a filespec.
    if (IsSwitch(argument)) continue;
    for (const FilespecMatch& match : NamedFiles(argument, shelf, failures)) {
      // Such a match stands for trouble with a pack, not for a file, and must not be opened. The
      // files read from a pack that was cut short come as matches of their own.
      if (match.IsReport()) {
        failures.Add(match.Path, match.ReportText());
        continue;
      }
      const bool standard_input = match.Path == kStandardInputArgument;
      const std::string name = standard_input ? kStandardInputName : match.Path;
      BlockFile file;
      // Open gets the shelf that MatchFilespec filled, which spares a second reading of the pack.
      const BlockFile::OpenResult opened = standard_input ? file.OpenStandardInput() : file.Open(name, &shelf);
      if (opened != BlockFile::OpenResult::Opened) {
        failures.Add(name, OpenFailureText(opened, name, standard_input));
        continue;
      }
      const std::optional<SauceRecord> record = ReadSauce(file);
      // The file is cut off at the record before the calls below look at its content, so that the
      // record's bytes are not taken for part of the art.
      if (record) file.EndAt(record->Start);
      const LineFeedRule rule = ChooseLineFeedRule(line_feed, file);
      const FormatDecision decision = DecideFormatOfFile(format, file, record, name);
      const std::string own_look = OwnLookOfFile(decision, file, record);
      // The last reader is done here; the text below is built from values already taken out of the
      // file.
      file.Close();
      const std::string text = SauceInfoText(name, record) + Line("Format", FormatDecisionText(decision)) +
                               Line("Line feed", LineFeedRuleText(line_feed, rule)) +
                               LookInfoText(record, choices, available) + own_look;
      // Written file by file, so what came before a later failure is already out.
      std::fwrite(text.data(), 1, text.size(), out);
    }
  }
  // The run has no failure code of its own, so it passes 0 and leaves the result to what the
  // report collected.
  return failures.ExitCode(0);
}

}  // namespace zarpo
