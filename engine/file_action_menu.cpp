#include "engine/file_action_menu.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/file_action_window.h"
#include "engine/rename_dialog.h"
#include "platform/disk/file_ops.h"

namespace zarpo {

namespace {

using namespace file_action;

constexpr int kLeft = 5, kTop = 6, kRight = 75, kBottom = 13;
constexpr int kDoubleLine = 2;
constexpr uint8_t kErrorHighlight = 156;  // blinking light red on blue
constexpr uint8_t kErrorNormal = 28;      // light red on blue
constexpr int kErrorColumn = 7, kErrorRow = 7;
// An error message stays until a key is pressed, for at most this long; the key is used up, so that
// it reaches neither the next file nor the caller.
constexpr long long kErrorPauseMs = 3000;
constexpr long long kKeyPollMs = 20;
constexpr uint8_t kEnter = 13, kEsc = 27, kTab = 9;

class FileActionWindow {
 public:
  FileActionWindow(Platform& platform, DisplayState& display)
      : platform_(platform), display_(display) {}

  void Run() {
    focus_ = Choice::Delete;
    platform_.CursorOff();
    ScreenCopy saved;
    platform_.SaveScreen(saved);
    DrawWindow();
    if (ChooseAction() == kEnter) CarryOut();
    platform_.RestoreScreen(saved);
    platform_.CursorOn();
  }

 private:
  enum class Choice { Delete, Rename, Cancel };

  void DrawWindow() {
    platform_.FillArea(kLeft, kTop, kRight, kBottom, kWindowAttribute, ' ');
    platform_.DrawBox(kLeft, kTop, kRight, kBottom, kWindowAttribute, kDoubleLine);
    platform_.WriteAt(33, kTop, kWindowAttribute, " ZARPO Quick ");
    platform_.WriteAt(32, kBottom, kWindowAttribute, " TAB To Select ");
    platform_.WriteAt(kFieldColumn, kPromptRow, kPromptAttribute, "Select your choice for file: ");
    platform_.WriteAt(kFieldColumn, kNameRow, 112,  // black on light grey
                      PadToWidth(NameForField(ShownName(), kFieldWidth), kFieldWidth, ' '));
    for (const int column : {32, 42, 52}) {
      platform_.WriteAt(column, kButtonRow, kShadowAttribute,
                        std::string(1, static_cast<char>(kLowerHalfBlock)));
    }
    for (const int column : {25, 35, 45}) {
      platform_.WriteAt(column, kButtonRow + 1, kShadowAttribute,
                        std::string(8, static_cast<char>(kUpperHalfBlock)));
    }
    // Delete has the focus when the menu opens.
    platform_.WriteHighlighted(24, kButtonRow, kHotLetterAttribute, kFocusedAttribute,
                               " ~D~elete ");
    platform_.WriteHighlighted(34, kButtonRow, kHotLetterAttribute, kUnfocusedAttribute,
                               " ~R~ename ");
    platform_.WriteHighlighted(44, kButtonRow, kHotLetterAttribute, kUnfocusedAttribute,
                               " ~C~ancel ");
  }

  std::string ShownName() const { return display_.ShownDirectory + display_.ShownFileName; }

  void ShowFocus() {
    const auto attribute = [this](Choice choice) {
      return focus_ == choice ? kFocusedAttribute : kUnfocusedAttribute;
    };
    platform_.WriteAt(26, kButtonRow, attribute(Choice::Delete), "elete");
    platform_.WriteAt(36, kButtonRow, attribute(Choice::Rename), "ename");
    platform_.WriteAt(46, kButtonRow, attribute(Choice::Cancel), "ancel");
  }

  // An extended key counts as its scan code, so that F9 (67) acts as C, F10 (68) as D and Insert
  // (82) as R.
  uint8_t ReadMenuKey() {
    uint8_t key = platform_.ReadKeyChar();
    if (key == 0) key = platform_.ReadKeyChar();
    return UpperCase(key);
  }

  // Moves the focus by the keys; returns the key that closed the menu, Enter or Esc.
  uint8_t ChooseAction() {
    for (;;) {
      const uint8_t key = ReadMenuKey();
      if (key == kEnter || key == kEsc) return key;
      switch (key) {
        case 'D':
          focus_ = Choice::Delete;
          break;
        case 'R':
          focus_ = Choice::Rename;
          break;
        case 'C':
          focus_ = Choice::Cancel;
          break;
        case kTab:
          focus_ = focus_ == Choice::Delete   ? Choice::Rename
                   : focus_ == Choice::Rename ? Choice::Cancel
                                              : Choice::Delete;
          break;
        default:
          break;
      }
      ShowFocus();
    }
  }

  void CarryOut() {
    switch (focus_) {
      case Choice::Delete:
        DeleteFile();
        break;
      case Choice::Rename:
        if (RunRenameDialog(platform_, display_) == RenameOutcome::Refused) {
          display_.ShownFile.Close();
          ShowError("~ERROR~: File was not renamed");
        }
        break;
      case Choice::Cancel:
        break;
    }
  }

  // The file is closed first, then removed under the name it was opened by, if that name still
  // names it.
  void DeleteFile() {
    BlockFile& file = display_.ShownFile;
    const std::string path = file.OpenedPath();
    const dev_t device = file.Device();
    const ino_t inode = file.Inode();
    file.Close();
    if (!DeleteShownFile(path, device, inode)) ShowError("~ERROR~: File was not deleted");
  }

  void ShowError(std::string_view message) {
    platform_.WriteHighlighted(kErrorColumn, kErrorRow, kErrorHighlight, kErrorNormal, message);
    PauseForMessage();
  }

  void PauseForMessage() {
    const long long end_ms = platform_.NowMs() + kErrorPauseMs;
    while (!platform_.KeyWaiting()) {
      const long long left_ms = end_ms - platform_.NowMs();
      if (left_ms <= 0) return;
      platform_.PauseMs(std::min(left_ms, kKeyPollMs));
    }
    if (platform_.ReadKeyChar() == 0) platform_.ReadKeyChar();
  }

  Platform& platform_;
  DisplayState& display_;
  Choice focus_ = Choice::Delete;
};

}  // namespace

void FileActionMenu(Platform& platform, DisplayState& display) {
  FileActionWindow(platform, display).Run();
}

}  // namespace zarpo
