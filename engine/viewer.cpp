#include "engine/viewer.h"

#include <cctype>

#include "engine/file_action_menu.h"
#include "platform/cp437.h"
#include "platform/disk/open_failure.h"

namespace zarpo {

uint16_t Viewer::ViewAnsiFile(const std::string& DirectoryPrefix, const std::string& FileName,
                              const std::string& CaptionText, uint16_t BaudRate,
                              uint8_t NonstopDelay, uint8_t EscTranslate, bool Nonstop,
                              bool PlayMusic, bool BlankScreen, bool PromptAfterView) {
  if (!OpenShownFile(DirectoryPrefix, FileName)) return 0;
  state_.Nonstop = Nonstop;
  state_.NonstopDelay = NonstopDelay;
  state_.PlayMusic = PlayMusic;
  SetUpDisplay(DirectoryPrefix, FileName, CaptionText, BaudRate, EscTranslate, BlankScreen);
  std::optional<CellPictureRead> picture;
  if (IsCellPicture(format_.Format)) {
    picture.emplace();
    if (!ReadShownPicture(*picture)) {
      // Refused: reported as a file that cannot be opened is, with no display.
      state_.ShownFile.Close();
      EndFileLook();
      EndFileWidth();
      return 0;
    }
  }
  if (display_started_) display_started_();
  if (picture) {
    ShowCellPicture(picture->Picture);
  } else {
    ShowBlocks();
  }
  platform_.StopTone();
  if (display_shown_) display_shown_();
  CloseDisplay();
  EndFileLook();
  EndFileWidth();
  if (picture) ReportShortfall(picture->Picture);
  if (PromptAfterView) {
    FileActionMenu(platform_, state_);
  } else {
    state_.ShownFile.Close();
  }
  return state_.Result;
}

bool Viewer::OpenShownFile(const std::string& DirectoryPrefix, const std::string& FileName) {
  // A file that the post-view menu left open is closed before the next one opens.
  state_.ShownFile.Close();
  const std::string path = DirectoryPrefix + FileName;
  const bool from_standard_input = standard_input_next_;
  standard_input_next_ = false;
  BlockFile::OpenResult result = BlockFile::OpenResult::Missing;
  if (from_standard_input) {
    result = state_.ShownFile.OpenStandardInput();
  } else if (!path.empty()) {
    result = state_.ShownFile.Open(path, &packs_);
  }
  open_failed_ = result != BlockFile::OpenResult::Opened;
  unreadable_reported_ = false;
  if (open_failed_) ReportOpenFailure(path, result, from_standard_input);
  return !open_failed_;
}

void Viewer::ReportOpenFailure(const std::string& path, BlockFile::OpenResult result, bool from_standard_input) {
  switch (result) {
    case BlockFile::OpenResult::Encrypted:
      ReportUnreadable(path, "encrypted");
      break;
    case BlockFile::OpenResult::TooLarge:
      ReportUnreadable(path, "too large");
      break;
    case BlockFile::OpenResult::Damaged:
      ReportUnreadable(path, "damaged pack");
      break;
    default:
      platform_.ConsoleWriteLine("File: " + ToScreenText(path) + " : NOT FOUND");
      if (failures_reported_) NoteFailure(path, OpenFailureReason(path, result, from_standard_input));
  }
}

std::string Viewer::OpenFailureReason(const std::string& path, BlockFile::OpenResult result,
                                      bool from_standard_input) {
  if (!from_standard_input) return WhyNotOpened(path);
  return result == BlockFile::OpenResult::NotRegular ? "is a terminal" : "cannot be read";
}

void Viewer::ReportUnreadable(const std::string& path, const std::string& reason) {
  std::string shown = reason;  // in capitals on the screen, as "NOT FOUND" is
  for (char& letter : shown) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  platform_.ConsoleWriteLine("File: " + ToScreenText(path) + " : " + shown);
  unreadable_reported_ = true;
  if (failures_reported_) NoteFailure(path, reason);
}

void Viewer::NoteFailure(const std::string& name, const std::string& reason) {
  if (unreadable_report_) unreadable_report_(report_context_ + name, reason);
}

void Viewer::LetTheReportBeRead() {
  constexpr long long kReportShownMs = 3000;
  constexpr long long kReportKeyPollMs = 20;
  for (long long waited_ms = 0; waited_ms < kReportShownMs; waited_ms += kReportKeyPollMs) {
    if (platform_.KeyEventWaiting()) break;
    platform_.PauseMs(kReportKeyPollMs);
  }
  platform_.FlushKeys();
}

// A SAUCE record at the file's end is no part of the picture; its flags may ask for iCE colours, 9-dot
// cells and the legacy aspect, and its font name for a code page's font.
void Viewer::TakeSauceRecord() {
  record_ = ReadSauce(state_.ShownFile);
  const std::optional<SauceRecord>& record = record_;
  if (record) state_.ShownFile.EndAt(record->Start);
  format_ = DecideFormatOfFile(format_choice_, state_.ShownFile, record, state_.ShownFileName);
  const LookDecision decision = DecideFileLook(look_choices_, record);
  file_look_ = decision.Look;
  platform_.Display().SetFileLook(file_look_);
  // A wider picture gets a screen of its width, with the display's window all of it.
  platform_.SetScreenColumns(decision.Columns);
  state_.LineFeed = ChooseLineFeedRule(line_feed_choice_, state_.ShownFile);
}

// The file's cells, aspect and font hold through its status line; what comes after it (the file menu,
// the programs' own screens) is drawn in the card's usual look. The iCE choice stays until the next file.
void Viewer::EndFileLook() {
  FileLook usual;
  usual.Ice = file_look_.Ice;
  if (usual == file_look_) return;
  platform_.PresentNow();  // what the file left is shown in its look first
  file_look_ = usual;
  platform_.Display().SetFileLook(file_look_);
}

// A picture wider than the screen's usual 80 columns had a screen of its own width; what comes after
// its display is drawn on the usual screen again, which keeps what fits of the picture.
void Viewer::EndFileWidth() {
  if (platform_.ScreenColumns() == kScreenColumns) return;
  platform_.PresentNow();
  platform_.SetScreenColumns(kScreenColumns, true);
}

void Viewer::SetUpDisplay(const std::string& DirectoryPrefix, const std::string& FileName,
                          const std::string& CaptionText, uint16_t BaudRate, uint8_t EscTranslate,
                          bool BlankScreen) {
  platform_.StopTone();
  platform_.History().Clear();
  state_.Aborted = false;
  state_.PromptShown = false;
  state_.EndMarkMet = false;
  state_.ShownDirectory = DirectoryPrefix;
  state_.ShownFileName = FileName;
  state_.EscTranslate = EscTranslate;
  state_.Result = 0;
  state_.DisplayRows = static_cast<uint8_t>(platform_.ScreenRows());
  platform_.SetTextWindow(1, 1, platform_.ScreenColumns(), state_.DisplayRows);
  platform_.SetForeground(7);
  platform_.SetBackground(0);
  if (BlankScreen) platform_.ClearWindow();
  TakeSauceRecord();
  state_.StatusLine = ToScreenText(FileName) + " " + CaptionText;
  SetUpPacing(BaudRate);
  platform_.StopTone();
  platform_.FlushKeys();
  state_.LastKey = ' ';
  state_.PenForeground = 7;
  state_.PenBackground = 0;
  state_.PenBold = 0;
  state_.PenBlink = 0;
  state_.SavedColumn = 1;
  state_.SavedRow = 1;
  music_.ResetMusicState();
  state_.BlockCount = 0;
  state_.Position = 0;
  state_.BytesBefore = {-1, -1};
  saved_attribute_ = 7;
  step_ended_on_parameter_ = false;
  read_failed_ = false;
}

// The block loop: every block is interpreted step by step and followed by one keyboard check.
void Viewer::ShowBlocks() {
  ClassifyBytes();
  for (;;) {
    if (!ReadNextBlock()) break;
    while (state_.Position < state_.BlockCount && !state_.EndMarkMet && state_.LastKey != kEscape &&
           !read_failed_) {
      if (!state_.Paced && format_.Format == FileFormat::Ansi) {
        WriteOrdinaryRun();
        if (state_.Position >= state_.BlockCount) break;
      }
      InterpretStep();
      if (state_.Position >= 1 && ByteAt(state_.Position) == 26 && !step_ended_on_parameter_) {
        state_.EndMarkMet = true;
      }
    }
    CheckKeyboard();
    if (FileAtEnd() || state_.EndMarkMet || state_.LastKey == kEscape || read_failed_) break;
  }
}

int Viewer::FileByteAt(int index) const {
  if (index >= 1) return state_.BlockBuffer[static_cast<size_t>(index)];
  if (index == 0) return state_.BytesBefore[1];
  if (index == -1) return state_.BytesBefore[0];
  return -1;
}

// Reads up to a block from the file's position into BlockBuffer[1..]; Position is left alone.
bool Viewer::FillBlock() {
  size_t got = 0;
  if (!state_.ShownFile.Read(&state_.BlockBuffer[1], kBlockBytes, got)) {
    state_.BlockCount = 0;
    state_.Position = 0;
    ReportReadError();
    return false;
  }
  state_.BlockCount = static_cast<int>(got);
  state_.BlockBuffer[got + 1] = 0;
  return true;
}

bool Viewer::ReadNextBlock() {
  state_.BytesBefore = {FileByteAt(state_.BlockCount - 1), FileByteAt(state_.BlockCount)};
  const bool read = FillBlock();
  state_.Position = 0;
  return read;
}

bool Viewer::RefillAt(int index) {
  const uint64_t position = state_.ShownFile.Position() - static_cast<uint64_t>(state_.BlockCount) +
                            static_cast<uint64_t>(index) - 1;
  state_.BytesBefore = {FileByteAt(index - 2), FileByteAt(index - 1)};
  if (!state_.ShownFile.Seek(position)) {
    state_.BlockCount = 0;
    state_.Position = 0;
    ReportReadError();
    return false;
  }
  return FillBlock();
}

void Viewer::ReportReadError() {
  read_failed_ = true;
  platform_.Fatal("cannot read " + state_.ShownDirectory + state_.ShownFileName + ": " +
                  state_.ShownFile.Error());
}

}  // namespace zarpo
