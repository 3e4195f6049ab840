#pragma once
// The viewer engine: shows one file on the whole text screen, interpreting the PC console's escape
// language, collecting and playing its music, pacing the output and reacting to keys.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/display_state.h"
#include "engine/file_look.h"
#include "engine/formats/cell_picture.h"
#include "engine/formats/file_format.h"
#include "engine/glyph_runs.h"
#include "engine/music_player.h"
#include "engine/quick_sequences.h"
#include "engine/sauce.h"
#include "platform/disk/pack_place.h"
#include "platform/platform.h"

namespace zarpo {

class Viewer {
 public:
  explicit Viewer(Platform& platform) : platform_(platform), music_(platform) {}

  // Shows DirectoryPrefix + FileName. Returns 1 when the user asked to stop the whole run, else 0.
  uint16_t ViewAnsiFile(const std::string& DirectoryPrefix, const std::string& FileName,
                        const std::string& CaptionText, uint16_t BaudRate, uint8_t NonstopDelay,
                        uint8_t EscTranslate, bool Nonstop, bool PlayMusic, bool BlankScreen,
                        bool PromptAfterView);

  // The next ViewAnsiFile shows standard input, read to its end, under its FileName.
  void TakeStandardInput() { standard_input_next_ = true; }

  // Where every file that could not be shown is reported besides the screen, with its reason in
  // small letters ("no such file", "damaged pack"): the run's report on standard error.
  void SetUnreadableReport(std::function<void(const std::string& path, const std::string& reason)> report) {
    unreadable_report_ = std::move(report);
  }
  // Reports path as unreadable for the reason (in small letters: "damaged pack"), on the screen as a
  // file that cannot be opened is, and to the report.
  void ReportUnreadable(const std::string& path, const std::string& reason);
  // Tells the report alone about a name that could not be shown (the screen is the caller's).
  void NoteFailure(const std::string& name, const std::string& reason);
  // A text put before every name that reaches the report ("show.txt: line 3: "); empty: none.
  void SetReportContext(std::string context) { report_context_ = std::move(context); }
  // Whether the files that displays cannot open reach the report besides the screen (on unless
  // turned off: a pick list tells a failed pick on the screen only). NoteFailure always reaches it.
  void SetFailuresReported(bool reported) { failures_reported_ = reported; }

  // How the files shown from now on are drawn: the user's choices over what their records ask.
  void SetLookChoices(const LookChoices& choices) { look_choices_ = choices; }
  void SetBlinkChoice(BlinkChoice choice) { look_choices_.Blink = choice; }
  // The format that every file shown from now on is read in; none: each file's own (DecideFileFormat).
  void SetFormatChoice(std::optional<FileFormat> format) { format_choice_ = format; }
  // The format of the file shown last, and what told it.
  const FormatDecision& Format() const { return format_; }
  // How the line feed rule of the files shown from now on is chosen.
  void SetLineFeedChoice(LineFeedChoice choice) { line_feed_choice_ = choice; }

  const DisplayState& State() const { return state_; }
  // Whether the last ViewAnsiFile could not open its file (and reported it), and whether that was
  // for a reason of the file's own (ReportUnreadable) rather than a missing or refused file.
  bool OpenFailed() const { return open_failed_; }
  bool UnreadableReported() const { return unreadable_reported_; }
  // Leaves a report on the screen until a key (which is used up), for at most three seconds.
  void LetTheReportBeRead();
  MusicPlayer& Music() { return music_; }
  // The packs read last, through which the viewer opens their members: a caller that has just listed
  // a pack (the quick viewer's filespecs) lists it through these, so that it is read once.
  PackShelf& Packs() { return packs_; }

  // Hooks of each display: once the screen is set up, and once the file has been shown, just before
  // the status line.
  void SetDisplayHooks(std::function<void()> started, std::function<void()> shown) {
    display_started_ = std::move(started);
    display_shown_ = std::move(shown);
  }

 private:
  friend class ViewerTestAccess;

  // The stages of one display.
  bool OpenShownFile(const std::string& DirectoryPrefix, const std::string& FileName);
  void ReportOpenFailure(const std::string& path, BlockFile::OpenResult result, bool from_standard_input);
  static std::string OpenFailureReason(const std::string& path, BlockFile::OpenResult result,
                                       bool from_standard_input);
  void SetUpDisplay(const std::string& DirectoryPrefix, const std::string& FileName,
                    const std::string& CaptionText, uint16_t BaudRate, uint8_t EscTranslate,
                    bool BlankScreen);
  void TakeSauceRecord();
  void EndFileLook();
  void EndFileWidth();
  void ShowBlocks();
  // Cell pictures: read whole, then laid onto the screen cell by cell as their bytes would arrive.
  bool ReadShownPicture(CellPictureRead& read);
  void ShowCellPicture(const CellPicture& picture);
  void TakePictureLook(const CellPicture& picture);
  void LayCell(const CellPicture& picture, const std::vector<TrueColour>& colours, size_t index);
  void ReportShortfall(const CellPicture& picture);
  void WriteOrdinaryRun();
  bool WriteOrdinaryBytes();
  template <int kFixedColumns>
  bool WriteOrdinaryBytesOf();  // kFixedColumns: the screen's width, or 0 for any
  bool RefillForSequence(const uint8_t* escape);
  void ClassifyBytes();

  // Block reading.
  bool ReadNextBlock();
  bool RefillAt(int index);
  bool FillBlock();
  int FileByteAt(int index) const;  // index <= 0 reaches back before the block
  bool FileAtEnd() const { return state_.ShownFile.AtEnd(); }
  void ReportReadError();

  // Interpreter.
  void InterpretStep();
  void CheckEscSubstitute();
  bool ReadSequence();  // false when the sequence was dropped
  void CarryOutSequence();
  void SelectGraphicRendition();
  void TakePen(uint8_t foreground, uint8_t background, uint8_t bold, uint8_t blink);
  void MoveCursorBy(char direction);
  void PositionCursor();
  void CollectMusic();
  size_t TrimMusicTail(std::string& text) const;
  void CutMusicText();
  bool BringInNextBytes();
  void ApplyPen();
  bool IsEscSubstitute(uint8_t byte) const;
  bool IsPageMarkAt(int index);
  void WriteConsoleByte(uint8_t byte);
  // PCBoard's @ codes and Avatar/0's control codes: a whole code is one step.
  bool InterpretPcBoardCode();
  void InterpretAvatarCode();
  bool HasBytesAhead(int count);
  void TakeAttribute(uint8_t attribute);

  // Pacing, keys and closing.
  void SetUpPacing(uint16_t BaudRate);
  void CheckKeyboard();
  void CloseDisplay();
  void PagePause(bool Nonstop, uint8_t NonstopDelay);

  uint8_t& ByteAt(int index) { return state_.BlockBuffer[static_cast<size_t>(index)]; }

  Platform& platform_;
  MusicPlayer music_;
  DisplayState state_;
  bool read_failed_ = false;
  bool open_failed_ = false;
  bool unreadable_reported_ = false;
  PackShelf packs_;
  bool standard_input_next_ = false;
  std::function<void(const std::string&, const std::string&)> unreadable_report_;
  std::string report_context_;
  bool failures_reported_ = true;
  LookChoices look_choices_;
  FileLook file_look_;  // the look of the file being shown
  LineFeedChoice line_feed_choice_ = LineFeedChoice::Auto;
  std::optional<FileFormat> format_choice_;
  FormatDecision format_;  // of the file being shown
  std::optional<SauceRecord> record_;  // of the file being shown
  uint8_t saved_attribute_ = 7;  // PCBoard's @X00 keeps the pen here for @XFF
  bool step_ended_on_parameter_ = false;  // the step's last byte was a code's parameter, never an end mark
  // How an unpaced display may take each byte without a step of its own.
  enum class ByteClass : uint8_t { Glyph, ConsoleControl, NeedsStep };
  std::array<ByteClass, 256> byte_class_{};
  std::function<void()> display_started_, display_shown_;
  QuickSequences quick_sequences_;
  GlyphRuns glyph_runs_;
  std::array<bool, 256> ends_music_{};
};

// How many milliseconds each step waits at a line speed (0: no pacing): 2000 / (rate / 9), to the
// nearest whole number, a half going up.
uint16_t StepDelayFor(uint16_t BaudRate);

}  // namespace zarpo
