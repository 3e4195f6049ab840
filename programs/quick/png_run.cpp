#include "programs/quick/png_run.h"

#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/message_text.h"
#include "platform/window/picture_recorder.h"
#include "platform/window/vga_fonts.h"
#include "programs/quick/failure_report.h"
#include "programs/quick/view_options.h"

namespace zarpo {

namespace {

// The headless back end, with each file's look passed on to the pictures.
class PictureBackend : public HeadlessBackend {
 public:
  explicit PictureBackend(PictureRecorder& recorder) : recorder_(recorder) {}
  void SetFileLook(const FileLook& look) override { recorder_.SetLook(look); }

 private:
  PictureRecorder& recorder_;
};

bool IsReplacedSwitch(const std::string& argument) {
  if (!IsSwitch(argument) || argument.size() < 2) return false;
  const char letter = static_cast<char>(argument[1] & ~0x20);
  return letter == 'S' || letter == 'N' || letter == 'M' || letter == 'F';
}

}  // namespace

std::vector<std::string> PictureRunArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> taken;
  for (const std::string& argument : arguments) {
    if (!IsReplacedSwitch(argument)) taken.push_back(argument);
  }
  taken.push_back("/N0");
  taken.push_back("/M");
  return taken;
}

int RunPicturesToPng(const std::string& program_name, const std::string& output,
                     const std::vector<std::string>& arguments, const ProgramBody& body,
                     const LookChoices& look, const std::string& font_directory, LineFeedChoice line_feed,
                     std::optional<FileFormat> format, int thumbnail_size) {
  std::string error;
  const std::optional<VgaFonts> fonts = LoadVgaFonts(font_directory, error);
  if (!fonts) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
    return 1;
  }
  PictureRecorder recorder(*fonts, output, thumbnail_size);
  PictureBackend backend(recorder);
  backend.SetLogTones(false);
  Platform platform(backend, backend);
  // The whole picture is kept; a taller one than can be written shows that it was cut.
  platform.History().SetLimit(kMaxPictureRows);
  platform.SetFatalHandler([&](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), message.c_str());
    std::exit(2);
  });
  Viewer viewer(platform);
  // The members of a pack come in its own order, each written as it comes: one pass through the pack.
  viewer.Packs().SetStoredOrder(true);
  viewer.SetLookChoices(look);
  viewer.SetLineFeedChoice(line_feed);
  viewer.SetFormatChoice(format);
  // A member of a pack is named as the pack stores it, so that its picture's folders are the pack's.
  const auto shown_name = [&viewer] {
    const DisplayState& state = viewer.State();
    const BlockFile& file = state.ShownFile;
    return file.InMemory() && !file.OpenedPath().empty() ? file.OpenedPath()
                                                         : state.ShownDirectory + state.ShownFileName;
  };
  viewer.SetDisplayHooks({}, [&] {
    recorder.FinishPicture(platform.History(), platform.Screen(), shown_name(), program_name);
  });
  // Every file that could not be shown is named on standard error; the screen nobody sees.
  FailureReport failures(program_name);
  viewer.SetUnreadableReport(failures.Collector());
  const int code = body(platform, viewer, PictureRunArguments(arguments));
  failures.Print(stderr);
  if (recorder.Pictures() == 0 && failures.Empty()) {
    // Nothing was named (only switches, say): the usage screen or the banner alone.
    std::fprintf(stderr, "%s: no file was shown, so no picture was written to %s\n", program_name.c_str(),
                 MessageName(output).c_str());
    return 1;
  }
  if (thumbnail_size > 0) return failures.ExitCode(code) == 0 && recorder.WriteThumbnail(program_name) ? 0 : 1;
  return recorder.Failed() ? 1 : failures.ExitCode(code);
}

}  // namespace zarpo
