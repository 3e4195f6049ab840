/*
 * Draws the usage page of each of the three programs from constant tables of placed and coloured
 * lines. ShowUsage clears the window, picks the table and the drawer by program, and parks the
 * cursor afterwards. Two pages go through the screen toolkit, whose calls take the place and the
 * attribute with each write; the third goes through the console, where the cursor and the
 * foreground must be set before a write. Both drawers skip the lines marked as the
 * missing-parameters note unless the caller's note asks for them.
 */
#include "programs/quick/usage_screens.h"

#include <string>

namespace zarpo {

namespace {

// One line of a usage screen. Writers: a plain text at a place, a tilde-marked text, or a centred one.
enum class Writer { Plain, Highlighted, Centered };

// The tables fill this by position, so the field order matters: {6, 19, Writer::Plain, 7, 0, ...}
// is row 6, column 19, attribute 7. Row stands before Column here, while WriteAt and MoveCursor
// take the column first. A new field belongs at the end with a default, as NoParametersNote has,
// or the existing rows change their meaning.
struct UsageLine {
  int Row;
  int Column;  // ignored for centred lines
  Writer How;
  uint8_t Normal;     // attribute (toolkit) or foreground (console)
  uint8_t Highlight;  // for tilde-marked texts
  std::string_view Text;
  bool NoParametersNote = false;  // says that no parameters were given: left out of --help
};

constexpr std::string_view kNoParametersLine = "No Parameters were specified on command line!";
// Must list the same speeds as LineSpeedFrom in view_options.cpp, which takes any other value as
// 2400.
constexpr std::string_view kSpeedsLine = "Valid speeds: 19200, 9600, 2400, 1200, 300";
constexpr std::string_view kTranslateLine = "~/T#~ - Specify ESC translate character (Decimal format)";

// No row here carries the missing-parameters mark, so this page looks the same for either
// UsageNote.
constexpr UsageLine kListUsage[] = {
    {2, 0, Writer::Centered, 3, 0, "Ansi/Music Translator - Viewer"},
    {3, 0, Writer::Centered, 3, 0, "Requires NO ANSI Driver"},
    {5, 15, Writer::Highlighted, 15, 3, "ZARPOL  [~/B~] [~/C~] [~/M~] [~/F~] [~/S#~] [~/T#~]"},
    {6, 19, Writer::Plain, 7, 0, "- List files in scrolling pick list (mouse support)"},
    {8, 15, Writer::Highlighted, 7, 3, "~/B~  - disable screen Blank (clear) before display"},
    {9, 15, Writer::Highlighted, 7, 3, "~/C~  - toggle 25 Line / (EGA/VGA) Mode"},
    {10, 15, Writer::Highlighted, 7, 3, "~/F~  - prompt for file rename/delete after viewing"},
    {11, 15, Writer::Highlighted, 7, 3, "~/M~  - disable ansi music"},
    {13, 15, Writer::Highlighted, 7, 3, "~/S#~ - speed to display (Simulated BAUD rate)"},
    {14, 21, Writer::Highlighted, 7, 3, kSpeedsLine},
    {15, 15, Writer::Highlighted, 7, 3, kTranslateLine},
};

constexpr UsageLine kShowUsage[] = {
    {2, 0, Writer::Centered, 3, 0, "Ansi/Music Translator - Viewer"},
    {3, 0, Writer::Centered, 3, 0, "Requires NO ANSI Driver"},
    {5, 13, Writer::Highlighted, 15, 3,
     "ZARPOSS ~filespec~ [~/B~] [~/C~] [~/M~] [~/N#~] [~/S#~] [~/T#~]"},
    {6, 19, Writer::Plain, 7, 0, "- Auto Slide Show.  Read Filenames/parameters from"},
    {7, 21, Writer::Plain, 7, 0, "FILESPEC. Allows unique parameters for each file."},
    {9, 15, Writer::Highlighted, 7, 3, "~/B~  - disable screen Blank (clear) before display"},
    {10, 15, Writer::Highlighted, 7, 3, "~/C~  - toggle 25 Line / (EGA/VGA) Mode"},
    {11, 15, Writer::Highlighted, 7, 3, "~/M~  - disable ansi music"},
    {12, 15, Writer::Highlighted, 7, 3, "~/N#~ - nonstop display between screens (#sec delay)"},
    {13, 15, Writer::Highlighted, 7, 3, "~/S#~ - speed to display (Simulated BAUD rate)"},
    {14, 21, Writer::Highlighted, 7, 3, kSpeedsLine},
    {15, 15, Writer::Highlighted, 7, 3, kTranslateLine},
    {20, 0, Writer::Centered, 12, 0, kNoParametersLine, true},
};

// Holds no Centered rows: the console drawer treats whatever is not Highlighted as Plain, so a
// centred row would be written at its Column, not in the middle.
constexpr UsageLine kQuickUsage[] = {
    {2, 25, Writer::Plain, 3, 0, "Ansi/Music Translator - Viewer"},
    {3, 28, Writer::Plain, 3, 0, "Requires NO ANSI Driver"},
    {5, 8, Writer::Highlighted, 15, 3,
     "ZARPOQ ~filespec1~ [~filespec2~]... [~/B~] [~/C~] [~/F~] [~/M~] [~/N#~] [~/S#~] [~/T#~]"},
    {6, 15, Writer::Highlighted, 7, 3, "~WildCards~ may be used in Command line Filespecs"},
    {8, 15, Writer::Highlighted, 7, 3, "~/B~  - disable screen Blank (clear) before display"},
    {9, 15, Writer::Highlighted, 7, 3, "~/C~  - toggle 25 Line / (EGA/VGA) Mode"},
    {10, 15, Writer::Highlighted, 7, 3, "~/F~  - prompt for file rename/delete after viewing"},
    {11, 15, Writer::Highlighted, 7, 3, "~/M~  - disable ansi music"},
    {12, 15, Writer::Highlighted, 7, 3, "~/N#~ - nonstop display between screens (#sec delay)"},
    {13, 15, Writer::Highlighted, 7, 3, "~/S#~ - speed to display (Simulated BAUD rate)"},
    {14, 21, Writer::Highlighted, 7, 3, kSpeedsLine},
    {15, 15, Writer::Highlighted, 7, 3, kTranslateLine},
    {17, 15, Writer::Plain, 12, 0, kNoParametersLine, true},
};

std::string TitleLine(std::string_view title) {
  return std::string(title) + " - " + std::string(kMakersNotice);
}

// The list viewer and the slide show draw with the screen toolkit.
template <size_t N>
void DrawToolkitUsage(Platform& platform, std::string_view title, const UsageLine (&lines)[N],
                      UsageNote note) {
  platform.WriteCentered(1, 11, TitleLine(title));
  for (const UsageLine& line : lines) {
    if (line.NoParametersNote && note != UsageNote::NoParameters) continue;
    switch (line.How) {
      case Writer::Plain:
        platform.WriteAt(line.Column, line.Row, line.Normal, line.Text);
        break;
      case Writer::Highlighted:
        // Highlight goes before normal in this call, the reverse of the field order in UsageLine.
        platform.WriteHighlighted(line.Column, line.Row, line.Highlight, line.Normal, line.Text);
        break;
      case Writer::Centered:
        platform.WriteCentered(line.Row, line.Normal, line.Text);
        break;
    }
  }
}

// The quick viewer draws through the console; the cursor moves with the writes.
void DrawConsoleUsage(Platform& platform, UsageNote note) {
  platform.MoveCursor(15, 1);
  platform.SetForeground(11);
  platform.ConsoleWriteLine(TitleLine("ZARPO Quick 2.0"));
  for (const UsageLine& line : kQuickUsage) {
    if (line.NoParametersNote && note != UsageNote::NoParameters) continue;
    if (line.How == Writer::Highlighted) {
      ConsoleWriteHighlighted(platform, line.Column, line.Row, line.Highlight, line.Normal, line.Text);
    } else {
      platform.MoveCursor(line.Column, line.Row);
      platform.SetForeground(line.Normal);
      platform.ConsoleWrite(line.Text);
    }
  }
  // A plain line leaves its own colour set, 12 when the note was the last one drawn, so the
  // foreground goes back to 7 here.
  platform.SetForeground(7);
}

}  // namespace

// Splits the text at each "~" and writes the parts one after another, flipping the colour at every
// mark. "~/B~  - disable" at column 15 puts "/B" at 15 in the highlight colour, then "  - disable"
// at 17 in the normal one. Each part leaves the foreground at 7, whatever normal is.
void ConsoleWriteHighlighted(Platform& platform, int x, int y, int highlight, int normal,
                             std::string_view text) {
  bool highlighted = false;
  const auto write_part = [&](std::string_view part) {
    platform.MoveCursor(x, y);
    platform.SetForeground(highlighted ? highlight : normal);
    platform.ConsoleWrite(part);
    platform.SetForeground(7);
    // One byte counts as one column, so the text must be in a single-byte form for the next part
    // to join on.
    x += static_cast<int>(part.size());
  };
  for (size_t mark = text.find('~'); mark != std::string_view::npos; mark = text.find('~')) {
    // Nothing is written for a mark at the very start or for two marks in a row; the colour still
    // flips.
    if (mark > 0) write_part(text.substr(0, mark));
    text.remove_prefix(mark + 1);
    highlighted = !highlighted;
  }
  // The rest after the last mark, or the whole text when it has none, as with the line of speeds.
  write_part(text);
}

bool AsksForUsage(const std::vector<std::string>& arguments) {
  // The test for an empty list has to come first, since arguments[0] does not exist then.
  return !arguments.empty() && (arguments[0] == "/?" || arguments[0] == "/H" || arguments[0] == "/h");
}

void ShowUsage(Platform& platform, Program program, UsageNote note) {
  platform.ClearWindow();
  switch (program) {
    case Program::List:
      DrawToolkitUsage(platform, "ZARPO List 1.0", kListUsage, note);
      break;
    case Program::Show:
      DrawToolkitUsage(platform, "ZARPO Slide Show 1.0", kShowUsage, note);
      break;
    case Program::Quick:
      DrawConsoleUsage(platform, note);
      break;
  }
  // Row 23 lies below the lowest table row, 20, so console output that follows does not begin
  // inside the page.
  platform.MoveCursor(1, 23);
}

}  // namespace zarpo
