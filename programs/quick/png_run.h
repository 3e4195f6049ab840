#pragma once
// --png=OUT: each shown file's whole picture written as a PNG, without a window or a terminal: the
// run is unpaced, nonstop without delay and silent, on the headless back end.

#include <string>
#include <string_view>
#include <vector>

#include "programs/quick/program_main.h"

namespace zarpo {

// The program's arguments as a picture run takes them: the switches that pace, pause, play or offer
// file actions (/S, /N, /M, /F) are replaced by nonstop without delay (/N0) and no music (/M).
std::vector<std::string> PictureRunArguments(const std::vector<std::string>& arguments);

// Runs the program body with the pictures going to output (a file, or a directory for several).
// Returns the body's code, or 1 when a picture could not be written, no file was shown or the fonts
// are missing. With a thumbnail_size, output gets the thumbnail of the one file shown instead, and
// only when the run shows it and nothing else fails: else nothing is written and the code is 1.
int RunPicturesToPng(const std::string& program_name, const std::string& output,
                     const std::vector<std::string>& arguments, const ProgramBody& body,
                     const LookChoices& look, const std::string& font_directory,
                     LineFeedChoice line_feed = LineFeedChoice::Auto,
                     std::optional<FileFormat> format = std::nullopt, int thumbnail_size = 0);

}  // namespace zarpo
