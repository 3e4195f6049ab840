#pragma once
// The programs' own long options: the leading arguments that begin with "--", taken off the command
// line before the switch language sees it ("--" alone ends them), and "-h" for --help. One table
// holds every option: its name, the shape of its value, its line in --help and how it fills the
// options record; a few options belong to one program only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/file_look.h"
#include "engine/formats/file_format.h"
#include "engine/line_feed.h"
#include "platform/terminal/palette_choice.h"
#include "programs/quick/view_options.h"

namespace zarpo {

struct LongOptions {
  bool Help = false;
  bool Version = false;
  bool Info = false;  // print the SAUCE records of the named files instead of showing them
  PaletteChoice Palette = PaletteChoice::Automatic;
  LookChoices Look;     // the iCE choice, letter spacing, aspect and font for every file
  LineFeedChoice LineFeed = LineFeedChoice::Auto;
  std::optional<FileFormat> Format;  // every file read in this format; none: each file's own
  bool Window = false;  // show the screen in a desktop window
  int Scale = 0;        // the window's size in whole multiples of the picture; 0: the largest that fits
  std::string Png;      // not empty: write each file's picture as a PNG there instead of showing it
  int Thumbnail = 0;    // with Png: write the thumbnail of the one file, this many pixels on its longer side
};

struct CommandLine {
  LongOptions Options;
  std::vector<std::string> Arguments;  // everything after the long options, for the program itself
  std::string Error;                   // not empty: the command line is refused (one line, exit 2)
};

// Takes the leading long options off the arguments (argv without the program's name); an option
// that the program does not take is refused.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, Program program = Program::Quick);

// Whether the program takes the long option (its name without "--").
bool TakesLongOption(Program program, std::string_view name);

// One line per long option that the program takes, for the end of --help.
std::string LongOptionsHelp(Program program = Program::Quick);

}  // namespace zarpo
