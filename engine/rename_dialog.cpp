#include "engine/rename_dialog.h"

#include <string>
#include <string_view>

#include "engine/file_action_window.h"
#include "platform/cp437.h"
#include "platform/disk/file_ops.h"

namespace zarpo {

namespace {

using namespace file_action;

constexpr uint8_t kFieldAttribute = 48;  // black on cyan, as the console colours below
constexpr int kFieldForeground = 0;
constexpr int kFieldBackground = 3;
constexpr char kDefaultName[] = "ZARPOQ.ANS";
constexpr uint8_t kEnter = 13, kEsc = 27, kTab = 9, kBackspace = 8;

// The characters that can be typed into a new name.
bool IsNameCharacter(uint8_t key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
         key == ' ' || key == '_' || key == '-' || key == '.' || key == '$';
}

class RenameDialog {
 public:
  RenameDialog(Platform& platform, const DisplayState& display)
      : platform_(platform),
        display_(display),
        present_name_(display.ShownDirectory + display.ShownFileName),
        new_name_(display.ShownDirectory + kDefaultName) {}

  RenameOutcome Run() {
    focus_ = Button::Proceed;
    platform_.SetForeground(kFieldForeground);
    platform_.SetBackground(kFieldBackground);
    ClearMenu();
    DrawButtons();
    DrawPrompt();
    DrawField();
    EditNewName();
    if (ChooseButton() != kEnter || focus_ != Button::Proceed) return RenameOutcome::Untouched;
    if (new_name_ == present_name_) return RenameOutcome::Untouched;
    return RenameWithoutReplacing(display_.ShownFile.OpenedPath(), new_name_)
               ? RenameOutcome::Renamed
               : RenameOutcome::Refused;
  }

 private:
  enum class Button { Proceed, Cancel };

  void ClearMenu() {
    platform_.FillArea(7, kButtonRow, 70, kButtonRow + 1, kWindowAttribute, ' ');
    platform_.FillArea(7, kPromptRow, 35, kPromptRow, kWindowAttribute, ' ');
  }

  void DrawButtons() {
    const std::string right_shadow(1, static_cast<char>(kLowerHalfBlock));
    platform_.WriteAt(38, kButtonRow, kShadowAttribute, right_shadow);
    platform_.WriteAt(49, kButtonRow, kShadowAttribute, right_shadow);
    platform_.WriteAt(30, kButtonRow + 1, kShadowAttribute,
                      std::string(9, static_cast<char>(kUpperHalfBlock)));
    platform_.WriteAt(42, kButtonRow + 1, kShadowAttribute,
                      std::string(8, static_cast<char>(kUpperHalfBlock)));
    platform_.WriteHighlighted(29, kButtonRow, kHotLetterAttribute, kUnfocusedAttribute,
                               " ~P~roceed ");
    platform_.WriteHighlighted(41, kButtonRow, kHotLetterAttribute, kUnfocusedAttribute,
                               " ~C~ancel ");
  }

  // "Rename <name> to:", the name cut so that the whole line fits the field's width.
  void DrawPrompt() {
    constexpr std::string_view kBefore = "Rename ", kAfter = " to:";
    const size_t room = kFieldWidth - kBefore.size() - kAfter.size();
    platform_.WriteAt(kFieldColumn, kPromptRow, kPromptAttribute, std::string(kFieldWidth, ' '));
    platform_.WriteAt(kFieldColumn, kPromptRow, kPromptAttribute,
                      std::string(kBefore) + NameForField(present_name_, room) +
                          std::string(kAfter));
  }

  // The field through the console, which leaves the cursor after the name. A name longer than the
  // field shows its end, where the editing happens, after a "~".
  void DrawField() {
    platform_.WriteAt(kFieldColumn, kNameRow, kFieldAttribute, std::string(kFieldWidth, ' '));
    platform_.MoveCursor(kFieldColumn, kNameRow);
    std::string shown = ToScreenText(new_name_);
    if (shown.size() > kFieldWidth) shown = "~" + shown.substr(shown.size() - (kFieldWidth - 1));
    platform_.ConsoleWrite(shown);
  }

  void ShowFocus() {
    const bool proceed = !editing_ && focus_ == Button::Proceed;
    const bool cancel = !editing_ && focus_ == Button::Cancel;
    platform_.WriteAt(31, kButtonRow, proceed ? kFocusedAttribute : kUnfocusedAttribute, "roceed");
    platform_.WriteAt(43, kButtonRow, cancel ? kFocusedAttribute : kUnfocusedAttribute, "ancel");
  }

  // The field: keys edit the new name until Esc, Enter or TAB leaves it with the focus on Proceed.
  void EditNewName() {
    editing_ = true;
    ShowFocus();
    platform_.CursorOn();
    DrawField();
    for (;;) {
      uint8_t key = platform_.ReadKeyChar();
      if (key == 0) {
        key = platform_.ReadKeyChar();  // an extended key edits nothing
        if (key == kEsc || key == kEnter || key == kTab) break;
        continue;
      }
      if (key == kEsc || key == kEnter || key == kTab) break;
      Edit(key);
      DrawField();
    }
    platform_.CursorOff();
    editing_ = false;
    focus_ = Button::Proceed;
    ShowFocus();
  }

  void Edit(uint8_t key) {
    if (key == kBackspace) {
      RemoveLastCharacter();
    } else if (IsNameCharacter(key) && ToScreenText(new_name_).size() < kFieldWidth) {
      new_name_ += static_cast<char>(key);
    }
  }

  // A whole UTF-8 character of the name goes at once; a byte that is no part of one goes alone.
  void RemoveLastCharacter() {
    if (new_name_.empty()) return;
    size_t start = new_name_.size() - 1;
    while (start > 0 && new_name_.size() - start < 4 &&
           (static_cast<uint8_t>(new_name_[start]) & 0xC0) == 0x80) {
      --start;
    }
    if (ToScreenText(std::string_view(new_name_).substr(start)).size() != 1) {
      start = new_name_.size() - 1;
    }
    new_name_.erase(start);
  }

  // The buttons: returns the key that closed the dialog, Enter or Esc.
  uint8_t ChooseButton() {
    for (;;) {
      uint8_t key = platform_.ReadKeyChar();
      if (key == 0) {
        key = platform_.ReadKeyChar();  // not dispatched, but it closes like the key of that code
        if (key == kEnter || key == kEsc) return key;
        continue;
      }
      if (key == kEnter || key == kEsc) return key;
      switch (UpperCase(key)) {
        case 'P':
          focus_ = Button::Proceed;
          ShowFocus();
          break;
        case 'C':
          focus_ = Button::Cancel;
          ShowFocus();
          break;
        case 'I':
          EditNewName();
          break;
        case kTab:
          if (focus_ == Button::Proceed) {
            focus_ = Button::Cancel;
            ShowFocus();
          } else {
            EditNewName();
          }
          break;
        default:
          break;
      }
    }
  }

  Platform& platform_;
  const DisplayState& display_;
  const std::string present_name_;
  std::string new_name_;
  Button focus_ = Button::Proceed;
  bool editing_ = false;
};

}  // namespace

RenameOutcome RunRenameDialog(Platform& platform, const DisplayState& display) {
  return RenameDialog(platform, display).Run();
}

}  // namespace zarpo
