/*
 * Fills a LongOptions record from the arguments in front of the switch language, and lists the
 * same options for --help. Both jobs walk one table: the parser finds an argument's entry by name
 * and calls its Apply on the record, and the help prints the entries in table order.
 * TakesLongOption filters for both, so an option hidden from a program's help is refused on its
 * command line too. Parsing ends at the first argument without "--", at a lone "--" or at the
 * first error. Errors go back as text in CommandLine::Error, which the caller has to test before
 * it uses the rest.
 */
#include "programs/quick/long_options.h"

#include <algorithm>

#include "platform/message_text.h"

namespace zarpo {

namespace {

// Apply is a plain function pointer, so the lambdas of the table can capture nothing and reach the
// record through their parameter alone.
struct LongOption {
  std::string_view Name;   // without the leading "--"
  // It also steers the parser: an empty shape refuses "=value", any other demands one and is
  // quoted in the error messages.
  std::string_view Value;  // the shape of its value ("vga|ansi"), or empty for an option without one
  std::string_view Help;
  // Fills the record from the option's value; false when the value is not one that the option takes.
  bool (*Apply)(LongOptions& options, std::string_view value);
};

// The order of the entries is the order of the lines in --help. An entry for a flag returns true,
// in the short ones as the value of the assignment itself.
constexpr LongOption kLongOptions[] = {
    {"help", "", "print this screen and end (also -h)",
     [](LongOptions& options, std::string_view) { return options.Help = true; }},
    {"version", "", "print the program's name and version and end",
     [](LongOptions& options, std::string_view) { return options.Version = true; }},
    {"palette", "vga|ansi", "colours: the VGA palette, or the terminal's own ANSI colours",
     [](LongOptions& options, std::string_view value) {
       // The value is checked before the record is touched, so a refused one leaves the earlier
       // choice in place.
       if (value != "vga" && value != "ansi") return false;
       options.Palette = value == "vga" ? PaletteChoice::Vga : PaletteChoice::Ansi;
       return true;
     }},
    {"ice", "", "iCE colours for every file: the blink bit is a bright background",
     [](LongOptions& options, std::string_view) {
       // --ice and --blink set the same field, so the later of the two on the command line wins.
       options.Look.Blink = BlinkChoice::Ice;
       return true;
     }},
    {"blink", "", "the blink bit blinks for every file, whatever its SAUCE record asks",
     [](LongOptions& options, std::string_view) {
       options.Look.Blink = BlinkChoice::Blink;
       return true;
     }},
    {"line-feed", "pc|newline|auto",
     "a LF moves down (pc) or as CR LF (newline); auto: by each file's line ends",
     [](LongOptions& options, std::string_view value) {
       if (value == "pc") options.LineFeed = LineFeedChoice::Pc;
       else if (value == "newline") options.LineFeed = LineFeedChoice::Newline;
       else if (value == "auto") options.LineFeed = LineFeedChoice::Auto;
       else return false;
       return true;
     }},
    {"format", "NAME",
     "read every file as ansi, bin, xbin, adf, idf, tnd, pcboard or avatar, not as it tells",
     [](LongOptions& options, std::string_view value) {
       // An unknown name leaves the field empty, and the same emptiness is what refuses the
       // option.
       options.Format = FileFormatNamed(value);
       return options.Format.has_value();
     }},
    {"info", "", "print the SAUCE record of each named file and end",
     [](LongOptions& options, std::string_view) { return options.Info = true; }},
    {"window", "", "show the screen in a desktop window, as a VGA card did",
     [](LongOptions& options, std::string_view) { return options.Window = true; }},
    {"scale", "1-8", "the window's size in whole multiples of the picture (the largest that fits)",
     [](LongOptions& options, std::string_view value) {
       // Exactly one digit is taken, so "10" and "08" are refused; "3" gives '3' - '0' = 3. A 0
       // cannot be asked for, as it means the largest size that fits.
       if (value.size() != 1 || value[0] < '1' || value[0] > '8') return false;
       options.Scale = value[0] - '0';
       return true;
     }},
    {"letter-spacing", "8|9", "cells 8 or 9 dots wide for every file in the window and the PNGs",
     [](LongOptions& options, std::string_view value) {
       if (value != "8" && value != "9") return false;
       options.Look.Spacing = value == "9" ? SpacingChoice::Nine : SpacingChoice::Eight;
       return true;
     }},
    {"aspect", "square|dos", "square pixels, or stretched to a 4:3 monitor as on DOS, for every file",
     [](LongOptions& options, std::string_view value) {
       if (value != "square" && value != "dos") return false;
       options.Look.Aspect = value == "dos" ? AspectChoice::Dos : AspectChoice::Square;
       return true;
     }},
    {"font", "NAME", "a SAUCE font name (\"IBM VGA 866\") for every file in the window and the PNGs",
     [](LongOptions& options, std::string_view value) {
       options.Look.Font = value;
       return !value.empty();
     }},
    {"columns", "80|auto", "80: every file on the usual 80 columns; auto: as wide as its SAUCE record asks",
     [](LongOptions& options, std::string_view value) {
       if (value != "80" && value != "auto") return false;
       // "auto" sets the field back to false, so it undoes an earlier --columns=80.
       options.Look.UsualColumns = value == "80";
       return true;
     }},
    {"png", "OUT", "write each file's whole picture as a PNG: OUT, or OUT/NAME.png for several",
     [](LongOptions& options, std::string_view value) {
       // An empty name has to be refused: RunProgram reads an empty Png as no picture wanted and
       // would go on to the window or the terminal.
       options.Png = value;
       return !value.empty();
     }},
    {"thumbnail", "SIZE", "with --png: OUT is the picture's top, SIZE pixels on its longer side",
     [](LongOptions& options, std::string_view value) {
       // a whole number of pixels, 1 to 99999 (a size beyond the picture keeps the picture's own)
       if (value.empty() || value.size() > 5 || value[0] == '0') return false;
       // At most five digits come this far, so the sum cannot overflow: "250" runs through 2, 25
       // and 250. With no leading zero the result is at least 1, which keeps 0 for "no thumbnail
       // asked".
       int size = 0;
       for (const char digit : value) {
         if (digit < '0' || digit > '9') return false;
         size = size * 10 + (digit - '0');
       }
       options.Thumbnail = size;
       return true;
     }},
};

// The options of the quick viewer alone: it is the one program that comes to an end by itself, so
// the only one that can write its pictures without a user; a slide show and a pick list wait.
constexpr std::string_view kQuickViewerOnly[] = {"png", "thumbnail"};

// "-h" stands for --help, as the first argument.
constexpr std::string_view kShortHelp = "-h";

// The name has to match whole and in its case: "--pal" or "--ICE" finds nothing. The pointer leads
// into the constant table, so it stays valid.
const LongOption* FindLongOption(std::string_view name) {
  for (const LongOption& option : kLongOptions) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

// An argument as it is quoted in a message: nothing in it can act on the terminal.
std::string Quoted(std::string_view argument) { return "\"" + MessageName(argument) + "\""; }

// Applies one "--name" or "--name=value" argument; returns the error, or an empty text.
std::string ApplyLongOption(std::string_view argument, LongOptions& options, Program program) {
  // The caller has checked for the leading "--", which substr(2) relies on. "--palette=vga" leaves
  // "palette=vga", split at position 7 into "palette" and "vga".
  const std::string_view body = argument.substr(2);
  const size_t equals = body.find('=');
  // Without a "=" the position is npos and the whole body is the name. Only the first "=" splits,
  // so a value may hold more of them.
  const std::string_view name = body.substr(0, equals);
  const LongOption* option = FindLongOption(name);
  if (option == nullptr) return "unknown option " + Quoted(argument) + " (--help lists the options)";
  // This comes after the search, since TakesLongOption does not tell an unknown name from one that
  // is taken.
  if (!TakesLongOption(program, name)) {
    return "--" + std::string(name) + " is an option of zarpoq only (--help lists the options)";
  }
  // Kept apart from an empty value: "--png" fails below as needing a value, while "--png=" hands
  // Apply an empty one to judge.
  const bool has_value = equals != std::string_view::npos;
  const std::string_view value = has_value ? body.substr(equals + 1) : std::string_view();
  const std::string shown_name = "--" + std::string(name);
  if (option->Value.empty() && has_value) return shown_name + " takes no value";
  if (!option->Value.empty() && !has_value) return shown_name + " needs a value: " + std::string(option->Value);
  if (!option->Apply(options, value)) {
    return shown_name + " takes " + std::string(option->Value) + ", not " + Quoted(value);
  }
  return "";
}

}  // namespace

// Says nothing of whether the option exists: a name that is not in the table gives true as well.
bool TakesLongOption(Program program, std::string_view name) {
  if (program == Program::Quick) return true;
  return std::find(std::begin(kQuickViewerOnly), std::end(kQuickViewerOnly), name) == std::end(kQuickViewerOnly);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, Program program) {
  CommandLine line;
  size_t next = 0;
  // Only the first argument is compared. After "--ice", a "-h" ends the loop below and goes to the
  // program as an ordinary argument.
  if (!arguments.empty() && arguments[0] == kShortHelp) {
    line.Options.Help = true;
    next = 1;
  }
  for (; next < arguments.size() && arguments[next].starts_with("--"); ++next) {
    // The lone "--" is dropped, and what follows is left alone, so a file name that begins with
    // "--" can be given after it.
    if (arguments[next] == "--") {
      ++next;
      break;
    }
    // The first error ends the parsing: the record keeps what was applied so far and Arguments
    // stays empty.
    line.Error = ApplyLongOption(arguments[next], line.Options, program);
    if (!line.Error.empty()) return line;
  }
  line.Arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  // Tested after the loop, so that --thumbnail may stand before or after --png.
  if (line.Options.Thumbnail > 0 && line.Options.Png.empty()) line.Error = "--thumbnail needs --png=OUT";
  return line;
}

// Goes through the table twice, first for the widest name and then for the text, to line up the
// help column.
std::string LongOptionsHelp(Program program) {
  const auto shown = [](const LongOption& option) {
    return "--" + std::string(option.Name) + (option.Value.empty() ? "" : "=" + std::string(option.Value));
  };
  size_t width = 0;
  for (const LongOption& option : kLongOptions) {
    // Options that the program does not take are not measured, so they cannot widen the column.
    if (TakesLongOption(program, option.Name)) width = std::max(width, shown(option).size());
  }
  std::string text;
  for (const LongOption& option : kLongOptions) {
    if (!TakesLongOption(program, option.Name)) continue;
    const std::string name = shown(option);
    // Two blanks follow the widest name. With "--line-feed=pc|newline|auto" at 27 characters,
    // "--ice" is padded by 27 - 5 + 2 = 24, and both help texts begin after 31 characters.
    text += "  " + name + std::string(width - name.size() + 2, ' ') + std::string(option.Help) + '\n';
  }
  return text;
}

}  // namespace zarpo
