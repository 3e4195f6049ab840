// The Delete / Rename / Cancel window after a display: its layout, its keys and the rename dialog's
// field, the disk operations and their refusals, and the screen put back as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_action_menu.h"
#include "pack_maker.h"
#include "test_support.h"

namespace zarpo {
namespace {

// Keys come at distinct times, so the frame shown while one key was awaited can be told from the
// frame its handling produced.
constexpr int64_t kKeyGapMs = 10;
constexpr uint16_t kEnter = 13, kEsc = 27, kTab = 9, kBackspace = 8;

// The headless back end that also keeps every frame it was given, with its time.
class RecordingBackend : public HeadlessBackend {
 public:
  // Frames are appended as the clock advances, so they are in order of time; several may share one
  // time.
  struct Frame {
    int64_t TimeUs;
    ScreenBuffer Screen;
  };
  void Present(const ScreenView& view) override {
    HeadlessBackend::Present(view);
    // A copy is stored because the engine goes on changing the screen behind the view.
    frames_.push_back({NowUs(), view.Copy()});
  }
  // The last frame shown before the given time: what the user saw while the key of that time was
  // awaited.
  const ScreenBuffer& ShownBefore(int64_t at_ms) const {
    // At least one frame must have been presented. If none is older than the given time, the first
    // one is returned.
    const Frame* shown = &frames_.front();
    for (const Frame& frame : frames_) {
      // The comparison is strict because the answer to a key is drawn at that key's own time or
      // later. Of the earlier frames the last one wins.
      if (frame.TimeUs < at_ms * 1000) shown = &frame;
    }
    return shown->Screen;
  }
  // The first frame whose row holds the text, or none.
  const ScreenBuffer* FrameHolding(int row, const std::string& text) const {
    for (const Frame& frame : frames_) {
      // The pointer leads into the vector and is valid until another frame is presented, so
      // callers use it only after the run.
      if (ScreenRowBytes(frame.Screen, row).find(text) != std::string::npos) return &frame.Screen;
    }
    return nullptr;
  }

 private:
  std::vector<Frame> frames_;
};

using Keys = std::vector<uint16_t>;

// For ASCII text only: where char is signed, a byte above 127 would turn into a large 16-bit code.
Keys Typed(std::string_view text) { return Keys(text.begin(), text.end()); }
// Round brackets are needed: with braces this would be a list of the two values.
Keys Repeated(uint16_t key, size_t count) { return Keys(count, key); }
// Appends the lists in argument order. The first is taken by value, so the caller's list is
// unchanged and can be reused as a prefix.
template <typename... More>
Keys Join(Keys keys, const More&... more) {
  (keys.insert(keys.end(), more.begin(), more.end()), ...);
  return keys;
}

// The texts in rows 7 and 11 lie largely under the window, so a restore that only blanked its area
// would be noticed.
const std::string kPicture =
    "\x1b[1;33;44mPICTURE\x1b[0m\x1b[7;3Hunder the window, row 7\x1b[11;20H\x1b[32mand row 11";

// A file that cannot be opened gives an empty string, which differs from every content the tests
// expect.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The engine, or the menu alone, on the recording back end, with a temporary directory.
struct MenuRig {
  // The members are built in this order and each refers to an earlier one: the platform to the
  // back end, the viewer to the platform.
  RecordingBackend backend;
  Platform platform{backend, backend};
  Viewer viewer{platform};
  TempDir dir;
  DisplayState display;  // for the menu called on its own
  // Holds only the keys meant for the menu, so an index here equals the position in the key list a
  // test passed in.
  std::vector<int64_t> menu_key_ms;
  int64_t last_key_ms = 0;

  // Times continue from the last call, so lists scheduled one after the other stay in order. The
  // first key comes at 10 ms, not 0, because a display discards keys already waiting at its start.
  void Schedule(const Keys& keys, bool for_menu = true) {
    for (const uint16_t key : keys) {
      last_key_ms += kKeyGapMs;
      backend.ScheduleKey(last_key_ms, key);
      if (for_menu) menu_key_ms.push_back(last_key_ms);
    }
  }
  // The whole display of art.ans with the menu on: one key ends "Press any key!", then the menu's.
  void View(const Keys& menu_keys, bool prompt_after_view = true,
            const std::string& prefix = "") {
    const std::string directory = prefix.empty() ? dir.Path() : prefix;
    std::ofstream(directory + "art.ans", std::ios::binary) << kPicture;
    // This key ends the final wait at 10 ms and is not counted as a menu key; menu key number 0
    // comes at 20 ms.
    Schedule({'x'}, false);
    Schedule(menu_keys);
    viewer.ViewAnsiFile(directory, "art.ans", "", 0, 3, 0, false, true, true, prompt_after_view);
  }
  // The menu on its own, over whatever the screen holds, for a file opened here.
  void OpenForMenu(const std::string& name, const std::string& bytes) {
    dir.Write(name, bytes);
    // Sets by hand the fields the menu works from: directory, name and the open file. The file
    // must be open, since Delete checks the name against it.
    display.ShownDirectory = dir.Path();
    display.ShownFileName = name;
    ASSERT_EQ(display.ShownFile.Open(dir.Path() + name), BlockFile::OpenResult::Opened);
  }
  void Menu(const Keys& keys) {
    Schedule(keys);
    FileActionMenu(platform, display);
  }

  // The screen while the menu's key number index was awaited.
  const ScreenBuffer& WhileAwaiting(size_t index) const {
    // An index beyond the script throws instead of reading past the vector.
    return backend.ShownBefore(menu_key_ms.at(index));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted to compare them with fixed
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // No key left over means the menu did not close early; no idle read means it did not ask for
  // more keys than were scripted.
  bool ScriptUsedUp() const { return backend.PendingKeys() == 0 && backend.IdleReads() == 0; }
};

std::string Bytes(const ScreenBuffer& screen, int column, int row, size_t count) {
  // Screen columns count from 1 and string positions from 0.
  return ScreenRowBytes(screen, row).substr(static_cast<size_t>(column - 1), count);
}

// Visibility is left out on purpose: the menu shows the cursor on leaving even if it was hidden
// before, so tests check that separately.
void ExpectSameScreen(const ScreenBuffer& actual, const ScreenBuffer& expected) {
  EXPECT_EQ(actual.Rows(), expected.Rows());
  EXPECT_TRUE(actual.Cells() == expected.Cells()) << "first row: " << ScreenRowText(actual, 1);
  EXPECT_EQ(actual.Cursor().Column, expected.Cursor().Column);
  EXPECT_EQ(actual.Cursor().Row, expected.Cursor().Row);
  EXPECT_EQ(actual.Cursor().ShapeStart, expected.Cursor().ShapeStart);
  EXPECT_EQ(actual.Cursor().ShapeEnd, expected.Cursor().ShapeEnd);
}

// What the display leaves on the screen without the menu.
ScreenBuffer ScreenWithoutMenu() {
  MenuRig rig;
  rig.View({}, false);
  // Returned as a copy, since the rig and its platform end with this function.
  return rig.platform.Screen();
}

TEST(FileActionMenu, WindowFrameTitleButtonsAndShadows) {
  MenuRig rig;
  rig.View({kEsc});
  const ScreenBuffer& menu = rig.WhileAwaiting(0);
  // This is the frame before the key at 10 ms, with the picture complete and the menu not yet
  // drawn.
  const ScreenBuffer& picture = rig.backend.ShownBefore(kKeyGapMs);  // "Press any key!"
  const std::string name = rig.dir.Path() + "art.ans";

  // The double-line frame in code page 437: corners C9, BB, C8 and BC at columns 5 and 75 of rows
  // 6 and 13, with CD and BA as the edges.
  EXPECT_EQ(Bytes(menu, 5, 6, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(Bytes(menu, 75, 6, 1), "\xBB");
  EXPECT_EQ(Bytes(menu, 5, 7, 2), "\xBA ");
  EXPECT_EQ(Bytes(menu, 5, 13, 1), "\xC8");
  EXPECT_EQ(Bytes(menu, 75, 13, 1), "\xBC");
  for (const auto& [column, row] :
       std::vector<std::pair<int, int>>{{5, 6}, {75, 13}, {40, 7}, {6, 12}, {74, 10}}) {
    EXPECT_EQ(menu.At(column, row).Attribute, 27) << column << "," << row;
  }
  EXPECT_EQ(Bytes(menu, 33, 6, 13), " ZARPO Quick ");
  EXPECT_EQ(Bytes(menu, 32, 13, 15), " TAB To Select ");
  EXPECT_EQ(Bytes(menu, 7, 8, 29), "Select your choice for file: ");
  EXPECT_EQ(menu.At(7, 8).Attribute, 30);
  EXPECT_EQ(Bytes(menu, 7, 9, 66), PadToWidth(name, 66, ' '));
  // The name field runs from column 7 to 72, black on light grey (7 * 16), and is padded to all 66
  // columns. Column 73 has the window's own 27 again.
  EXPECT_EQ(menu.At(7, 9).Attribute, 112);
  EXPECT_EQ(menu.At(72, 9).Attribute, 112);
  EXPECT_EQ(menu.At(73, 9).Attribute, 27);

  // Each button is eight cells wide with a half-block shadow in the ninth: Delete takes 24 to 31
  // with its shadow in 32, Rename starts at 34 and Cancel at 44. The focused button is white on
  // green (47), the others black on green (32), and the first letter is yellow (46) on all three.
  EXPECT_EQ(Bytes(menu, 24, 11, 29), " Delete \xDC  Rename \xDC  Cancel \xDC");
  for (const auto& [column, attribute] :
       std::vector<std::pair<int, int>>{{24, 47}, {25, 46}, {26, 47}, {31, 47}, {32, 16},
                                        {33, 27}, {34, 32}, {35, 46}, {36, 32}, {42, 16},
                                        {45, 46}, {46, 32}, {51, 32}, {52, 16}, {53, 27}}) {
    EXPECT_EQ(menu.At(column, 11).Attribute, attribute) << "column " << column;
  }
  // The lower shadow lies one column to the right of its button, so Delete's runs from 25 to 32.
  EXPECT_EQ(Bytes(menu, 24, 12, 30), " " + std::string(8, '\xDF') + "  " + std::string(8, '\xDF') +
                                         "  " + std::string(8, '\xDF') + " ");
  EXPECT_EQ(menu.At(25, 12).Attribute, 16);
  EXPECT_EQ(menu.At(52, 12).Attribute, 16);
  EXPECT_FALSE(menu.Cursor().Visible);

  // Cells right outside the frame must equal the picture: the window itself casts no shadow.
  for (const auto& [column, row] :
       std::vector<std::pair<int, int>>{{4, 6}, {76, 13}, {40, 5}, {40, 14}, {1, 1}}) {
    EXPECT_EQ(menu.At(column, row), picture.At(column, row)) << column << "," << row;
  }
}

TEST(FileActionMenu, FocusMovesWithLettersTabAndScanCodes) {
  struct Case {
    Keys Before;
    int Focused;  // column of the white word: 26 Delete, 36 Rename, 46 Cancel
  };
  // The third entry shows Tab wrapping round to Delete. "x" and F1 have no meaning here and leave
  // the focus on Rename.
  const std::vector<Case> cases = {
      {{kTab}, 36},
      {{kTab, kTab}, 46},
      {{kTab, kTab, kTab}, 26},
      {{'c'}, 46},
      {{'R', 'x', ExtendedKey(Scan::F1)}, 36},
      {{ExtendedKey(Scan::F9)}, 46},
      {{'c', ExtendedKey(Scan::F10)}, 26},
      {{ExtendedKey(Scan::Insert)}, 36},
  };
  for (const Case& c : cases) {
    MenuRig rig;
    rig.View(Join(c.Before, Keys{kEsc}));
    // The key at this index is the closing Escape, so the frame shows the focus after all keys of
    // the case.
    const ScreenBuffer& menu = rig.WhileAwaiting(c.Before.size());
    // The second letter of each word is checked, because the first has the same colour with and
    // without the focus.
    for (const int column : {26, 36, 46}) {
      EXPECT_EQ(menu.At(column, 11).Attribute, column == c.Focused ? 47 : 32)
          << "column " << column << " after " << c.Before.size() << " keys, focus " << c.Focused;
    }
  }
}

TEST(FileActionMenu, NamesAreShownAsScreenTextAndCutWithATilde) {
  MenuRig rig;
  // The name holds a control character, an accented letter as two UTF-8 bytes, a byte that is not
  // valid UTF-8, and enough letters to overflow the field.
  const std::string name = "a\x01" "b\xC3\xA9\xFF" + std::string(80, 'n');
  rig.OpenForMenu(name, "x");
  rig.Menu({'R', kEnter, kEsc, kEsc});
  const ScreenBuffer& menu = rig.WhileAwaiting(0);
  // The control character and the invalid byte become "?", and the two-byte letter becomes the
  // single code 82 of code page 437.
  const std::string shown = rig.dir.Path() + "a?b\x82?";
  EXPECT_EQ(Bytes(menu, 7, 9, shown.size() + 1), shown + "n");
  // The tilde takes the field's last cell, column 72. Two blanks and the frame at 75 follow, so a
  // long name cannot run over the border.
  EXPECT_EQ(Bytes(menu, 70, 9, 6), "nn~  \xBA") << "cut to the field, the frame left whole";
  const ScreenBuffer& dialog = rig.WhileAwaiting(2);
  EXPECT_EQ(Bytes(dialog, 7, 8, 7 + shown.size()), "Rename " + shown);
  // The heading is 66 columns as well: 7 for "Rename ", 55 for the cut name and 4 for " to:". The
  // name is shortened further here so that the ending still fits.
  EXPECT_EQ(Bytes(dialog, 68, 8, 6), "~ to: ");
  EXPECT_EQ(rig.Files(), std::vector<std::string>{name});
}

TEST(RenameDialog, LayoutAndTheNameField) {
  MenuRig rig;
  rig.View({'R', kEnter, kEnter, kEsc});
  // Keys 0 and 1 choose Rename and open the dialog, so key 2 is the first one read by the name
  // field.
  const ScreenBuffer& field = rig.WhileAwaiting(2);
  const std::string new_name = rig.dir.Path() + "ZARPOQ.ANS";

  EXPECT_EQ(Bytes(field, 7, 8, 66), PadToWidth("Rename " + rig.dir.Path() + "art.ans to:", 66, ' '));
  EXPECT_EQ(field.At(7, 8).Attribute, 30);
  EXPECT_EQ(field.At(72, 8).Attribute, 30);
  EXPECT_EQ(Bytes(field, 7, 9, 66), PadToWidth(new_name, 66, ' '));
  EXPECT_EQ(field.At(7, 9).Attribute, 48);
  EXPECT_EQ(field.At(72, 9).Attribute, 48);
  EXPECT_TRUE(field.Cursor().Visible);
  // The cursor stands in the cell right after the suggested name, where the next character would
  // go.
  EXPECT_EQ(field.Cursor().Column, 7 + static_cast<int>(new_name.size()));
  EXPECT_EQ(field.Cursor().Row, 9);

  EXPECT_EQ(Bytes(field, 7, 11, 64),
            std::string(22, ' ') + " Proceed \xDC   Cancel \xDC" + std::string(21, ' '));
  EXPECT_EQ(Bytes(field, 7, 12, 64),
            std::string(23, ' ') + std::string(9, '\xDF') + "   " + std::string(8, '\xDF') +
                std::string(21, ' '));
  // Neither button is white while the name is being edited: columns 29 and 41 are both black on
  // green. The focus appears only once the field is left.
  for (const auto& [column, attribute] :
       std::vector<std::pair<int, int>>{{7, 27}, {28, 27}, {29, 32}, {30, 46}, {31, 32},
                                        {38, 16}, {41, 32}, {42, 46}, {43, 32}, {49, 16},
                                        {50, 27}}) {
    EXPECT_EQ(field.At(column, 11).Attribute, attribute) << "column " << column;
  }
  EXPECT_EQ(field.At(30, 12).Attribute, 16);
  EXPECT_EQ(field.At(49, 12).Attribute, 16);

  const ScreenBuffer& buttons = rig.WhileAwaiting(3);
  EXPECT_FALSE(buttons.Cursor().Visible);
  EXPECT_EQ(buttons.At(31, 11).Attribute, 47) << "the field leaves the focus on Proceed";
  EXPECT_EQ(buttons.At(43, 11).Attribute, 32);
}

struct KeyPathCase {
  const char* Name;
  Keys MenuKeys;
  const char* RenamedTo;  // nullptr: no rename
  bool Deleted;
};

std::vector<KeyPathCase> KeyPathCases() {
  // Ten Backspaces remove the suggested file name and leave the directory in front of it.
  const Keys clear_default = Repeated(kBackspace, 10);  // "ZARPOQ.ANS"
  // Each list ends with the key that closes the menu, which the test checks. Tab goes from the
  // field to Proceed, to Cancel and back to the field, so the "Q" typed after three Tabs gives
  // "ZARPOQ.ANSQ". Escape in the field only moves to Proceed, where Enter still renames. Of the
  // odd characters typed in one case, the backslash, colon, slash, wildcards and control code are
  // dropped, which leaves "a_-.$ 9Z".
  return {
      {"EscAtOnce", {kEsc}, nullptr, false},
      {"EnterAtOnceDeletes", {kEnter}, nullptr, true},
      {"TabTabEnterIsCancel", {kTab, kTab, kEnter}, nullptr, false},
      {"ThirdTabIsDeleteAgain", {kTab, kTab, kTab, kEnter}, nullptr, true},
      {"F10ActsAsD", {'C', ExtendedKey(Scan::F10), kEnter}, nullptr, true},
      {"F9ActsAsC", {ExtendedKey(Scan::F9), kEnter}, nullptr, false},
      {"InsertActsAsR", {ExtendedKey(Scan::Insert), kEnter, kEnter, kEnter}, "ZARPOQ.ANS", false},
      {"RenameEnterEnter", {'R', kEnter, kEnter, kEnter}, "ZARPOQ.ANS", false},
      {"LowerCaseR", {'r', kEnter, kEnter, kEnter}, "ZARPOQ.ANS", false},
      {"EscInFieldThenEsc", {'R', kEnter, kEsc, kEsc}, nullptr, false},
      {"EscOnlyLeavesTheField", {'R', kEnter, kEsc, kEnter}, "ZARPOQ.ANS", false},
      {"CancelInTheDialog", Join(Keys{'R', kEnter}, Typed("XY"), Keys{kEnter, 'c', kEnter}),
       nullptr, false},
      {"ProceedAfterCancel", {'R', kEnter, kEnter, 'C', 'p', kEnter}, "ZARPOQ.ANS", false},
      {"TabToCancelThenEnter", {'R', kEnter, kTab, kTab, kEnter}, nullptr, false},
      {"TabFromCancelEditsAgain", {'R', kEnter, kTab, kTab, kTab, 'Q', kEnter, kEnter},
       "ZARPOQ.ANSQ", false},
      {"IEditsAgain", Join(Keys{'R', kEnter, kEnter, 'i'}, Repeated(kBackspace, 3), Typed("X"),
                           Keys{kTab, kEnter}),
       "ZARPOQ.X", false},
      {"ExtendedKeysEditNothing",
       {'R', kEnter, ExtendedKey(Scan::Left), ExtendedKey(Scan::Delete), kEnter,
        ExtendedKey(Scan::F9), kEnter},
       "ZARPOQ.ANS", false},
      {"OnlyNameCharactersCanBeTyped",
       Join(Keys{'R', kEnter}, clear_default, Typed("a\\:/*?_-.$ 9Z\x01"), Keys{kEnter, kEnter}),
       "a_-.$ 9Z", false},
      {"BackspacedToThePresentName",
       Join(Keys{'R', kEnter}, clear_default, Typed("art.ans"), Keys{kEnter, kEnter}), nullptr,
       false},
  };
}

// GoogleTest finds this function by the parameter's type and prints the case name instead of its
// raw bytes.
void PrintTo(const KeyPathCase& c, std::ostream* out) { *out << c.Name; }

class MenuKeyPath : public ::testing::TestWithParam<KeyPathCase> {};

TEST_P(MenuKeyPath, TouchesTheDiskOnlyAsChosenAndPutsTheScreenBack) {
  const KeyPathCase& c = GetParam();
  // Comes from a separate run of the same picture, so the check does not depend on what the menu
  // itself saved.
  const ScreenBuffer expected_screen = ScreenWithoutMenu();
  MenuRig rig;
  rig.View(c.MenuKeys);
  std::vector<std::string> expected_files;
  if (!c.Deleted) expected_files.push_back(c.RenamedTo ? c.RenamedTo : "art.ans");
  EXPECT_EQ(rig.Files(), expected_files);
  if (!expected_files.empty()) {
    EXPECT_EQ(ReadWhole(rig.dir.Path() + expected_files[0]), kPicture);
  }
  EXPECT_EQ(rig.backend.FrameHolding(7, "ERROR"), nullptr);
  EXPECT_TRUE(rig.ScriptUsedUp()) << "the menu closed at the last key, not before or after";
  // Only deletion closes the shown file. After a rename or a cancel it stays open.
  EXPECT_EQ(rig.viewer.State().ShownFile.IsOpen(), !c.Deleted);
  ExpectSameScreen(rig.platform.Screen(), expected_screen);
  EXPECT_TRUE(rig.platform.Screen().Cursor().Visible);
}

INSTANTIATE_TEST_SUITE_P(Paths, MenuKeyPath, ::testing::ValuesIn(KeyPathCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RenameDialog, TypingStopsAt66CharactersAndBackspaceStopsAtEmpty) {
  MenuRig rig;
  // The characters that still fit after the directory and the ten of the suggested name. The
  // subtraction is unsigned, so the directory's path may have at most 56 characters.
  const size_t room = 66 - rig.dir.Path().size() - 10;
  // The field, typed full, left, entered again, emptied with four Backspaces to spare, typed into.
  const Keys typing = Join(Keys{'R', kEnter}, Repeated('a', room + 5));
  // Enter leaves the full field and "i" returns to it. The 70 Backspaces are the 66 characters and
  // four more, which must do nothing.
  const Keys emptying = Join(typing, Keys{kEnter, 'i'}, Repeated(kBackspace, 70));
  rig.View(Join(emptying, Keys{'Z', kEsc, kEsc}));
  const ScreenBuffer& full = rig.WhileAwaiting(typing.size());
  const std::string full_name = rig.dir.Path() + "ZARPOQ.ANS" + std::string(room, 'a');
  ASSERT_EQ(full_name.size(), 66u);
  EXPECT_EQ(Bytes(full, 7, 9, 67), full_name + " ");
  // The name fills columns 7 to 72, so the cursor stands one column past the field.
  EXPECT_EQ(full.Cursor().Column, 73);
  const ScreenBuffer& empty = rig.WhileAwaiting(emptying.size());
  EXPECT_EQ(Bytes(empty, 7, 9, 66), std::string(66, ' '));
  EXPECT_EQ(empty.Cursor().Column, 7);
  const ScreenBuffer& typed = rig.WhileAwaiting(emptying.size() + 1);
  EXPECT_EQ(Bytes(typed, 7, 9, 2), "Z ") << "Backspace on the empty name changed nothing";
  EXPECT_EQ(rig.Files(), std::vector<std::string>{"art.ans"});
  EXPECT_TRUE(rig.ScriptUsedUp());
}

TEST(RenameDialog, BackspaceTakesAWholeCharacterOfTheName) {
  MenuRig rig;
  const std::string sub = rig.dir.Path() + "\xC3\xA9/";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  // "é/ZARPOQ.ANS" goes with 12 Backspaces; a byte of the "é" left over would be in the new name.
  rig.View(Join(Keys{'R', kEnter}, Repeated(kBackspace, 12), Typed("moved.ans"), Keys{kEnter, kEnter}),
           true, sub);
  // The field holds a whole path, so taking the subdirectory out of it moves the file up into its
  // parent.
  EXPECT_EQ(rig.Files(), (std::vector<std::string>{"moved.ans", "\xC3\xA9"}));
  EXPECT_FALSE(std::filesystem::exists(sub + "art.ans"));
}

TEST(RenameDialog, NeverReplacesAnExistingFile) {
  // The last two differ from the suggested name only in case. On a disk that tells case apart they
  // are other names, yet they must block the rename too.
  for (const std::string existing : {"ZARPOQ.ANS", "zarpoq.ans", "Zarpoq.Ans"}) {
    MenuRig rig;
    rig.dir.Write(existing, "other file");
    rig.View({'R', kEnter, kEnter, kEnter});
    EXPECT_EQ(ReadWhole(rig.dir.Path() + "art.ans"), kPicture) << existing;
    EXPECT_EQ(ReadWhole(rig.dir.Path() + existing), "other file") << existing;
    EXPECT_EQ(rig.Files().size(), 2u) << existing;
    const ScreenBuffer* message = rig.backend.FrameHolding(7, "ERROR: File was not renamed");
    ASSERT_NE(message, nullptr) << existing;
    EXPECT_EQ(Bytes(*message, 7, 7, 27), "ERROR: File was not renamed");
    // 156 is 28, light red on blue, plus the blink bit of 128. Only the five letters of "ERROR"
    // blink; from the colon on it is 28.
    EXPECT_EQ(message->At(7, 7).Attribute, 156);
    EXPECT_EQ(message->At(11, 7).Attribute, 156);
    EXPECT_EQ(message->At(12, 7).Attribute, 28);
    EXPECT_EQ(message->At(33, 7).Attribute, 28);
    EXPECT_FALSE(rig.viewer.State().ShownFile.IsOpen()) << "a failed rename closes the file";
    EXPECT_GE(rig.backend.NowUs() - rig.last_key_ms * 1000, 2'000'000) << "time to read it";
  }
}

TEST(RenameDialog, AnEmptyNameIsRefusedWithTheMessage) {
  MenuRig rig;
  // 80 Backspaces exceed the 66 characters the field can hold, so the name is empty however long
  // the directory is. The first Enter leaves the field, the second one proceeds.
  rig.View(Join(Keys{'R', kEnter}, Repeated(kBackspace, 80), Keys{kEnter, kEnter}));
  EXPECT_NE(rig.backend.FrameHolding(7, "ERROR: File was not renamed"), nullptr);
  EXPECT_EQ(rig.Files(), std::vector<std::string>{"art.ans"});
}

// The shown file's name no longer names it when Delete comes.
struct Refusal {
  const char* Name;
  // A plain function pointer is enough, because the lambdas below capture nothing.
  void (*Change)(const std::string& path);
  bool LeavesDirectory;
};

TEST(FileActionMenu, DeleteRemovesOnlyTheFileThatWasShown) {
  const std::vector<Refusal> refusals = {
      {"removed meanwhile", [](const std::string& path) { unlink(path.c_str()); }, false},
      {"now a directory",
       [](const std::string& path) {
         unlink(path.c_str());
         mkdir(path.c_str(), 0700);
       },
       true},
      {"replaced by another file",
       [](const std::string& path) {
         // The new file is written under another name and moved over the old one, so the path is
         // valid again but leads to a different file than the open one. Comparing names alone
         // would delete it.
         const std::string other = path + ".new";
         std::ofstream(other) << "another file";
         rename(other.c_str(), path.c_str());
       },
       false},
  };
  for (const Refusal& refusal : refusals) {
    MenuRig rig;
    rig.OpenForMenu("art.ans", kPicture);
    const std::string path = rig.dir.Path() + "art.ans";
    // The change must come after the file was opened, so that the menu holds the old file while
    // the name has changed.
    refusal.Change(path);
    const std::vector<std::string> files_before = rig.Files();
    rig.Menu({kEnter});
    EXPECT_NE(rig.backend.FrameHolding(7, "ERROR: File was not deleted"), nullptr) << refusal.Name;
    EXPECT_EQ(rig.Files(), files_before) << refusal.Name;
    EXPECT_EQ(std::filesystem::is_directory(path), refusal.LeavesDirectory) << refusal.Name;
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(ReadWhole(path), "another file");
    }
    EXPECT_FALSE(rig.display.ShownFile.IsOpen());
  }
}

// A member of a pack and standard input have no name on disk: Delete and Rename fail as the
// system's refusals do, and the pack stays as it was.
TEST(FileActionMenu, NothingInsideAPackOrOfStandardInputIsDeletedOrRenamed) {
  // Delete has the focus when the menu opens, so one Enter is the whole choice. Rename needs
  // three: to open the dialog, to accept the name and to proceed.
  const Keys kDelete = {kEnter}, kRename = {'R', kEnter, kEnter, kEnter};
  for (const bool rename : {false, true}) {
    MenuRig rig;
    const std::string pack = MakePack("zip", {{"ART.ANS", kPicture}});
    rig.dir.Write("p.zip", pack);
    rig.Schedule({'x'}, false);
    rig.Schedule(rename ? kRename : kDelete);
    // The pack's path with a separator behind it serves as the directory, and the member as the
    // file name.
    rig.viewer.ViewAnsiFile(rig.dir.Path() + "p.zip/", "ART.ANS", "", 0, 3, 0, false, true, true, true);
    EXPECT_NE(rig.backend.FrameHolding(7, rename ? "ERROR: File was not renamed" : "ERROR: File was not deleted"),
              nullptr) << rename;
    EXPECT_EQ(ReadWhole(rig.dir.Path() + "p.zip"), pack);
    EXPECT_EQ(rig.Files(), std::vector<std::string>{"p.zip"});

    MenuRig piped;
    const std::string input = piped.dir.Write("input.ans", kPicture);
    // A decoy: a delete or rename that simply joined directory and shown name would hit this file.
    piped.dir.Write("STDIN", "a file by the name that standard input is shown under");
    // Standard input belongs to the whole test process, so the old descriptor is kept and put back
    // before the checks, which keeps later tests unaffected.
    const int saved_input = dup(STDIN_FILENO);
    const int file = open(input.c_str(), O_RDONLY);
    dup2(file, STDIN_FILENO);
    close(file);
    piped.Schedule({'x'}, false);
    piped.Schedule(rename ? kRename : kDelete);
    // Must be called while descriptor 0 is the picture file, and before the display that is to
    // show it.
    piped.viewer.TakeStandardInput();
    piped.viewer.ViewAnsiFile(piped.dir.Path(), "STDIN", "", 0, 3, 0, false, true, true, true);
    dup2(saved_input, STDIN_FILENO);
    close(saved_input);
    EXPECT_NE(piped.backend.FrameHolding(7, rename ? "ERROR: File was not renamed" : "ERROR: File was not deleted"),
              nullptr) << rename;
    EXPECT_EQ(piped.Files(), (std::vector<std::string>{"STDIN", "input.ans"}));
  }
}

TEST(FileActionMenu, ErrorMessageStaysThreeSecondsOrUntilAKeyThatItUsesUp) {
  MenuRig waited;
  waited.OpenForMenu("art.ans", "x");
  unlink((waited.dir.Path() + "art.ans").c_str());
  waited.Menu({kEnter});
  // The key arrives at 10 ms and the message stays for 3000, so the clock stands at exactly 3010
  // ms.
  EXPECT_EQ(waited.backend.NowUs(), (kKeyGapMs + 3000) * 1000);

  MenuRig pressed;
  pressed.OpenForMenu("art.ans", "x");
  unlink((pressed.dir.Path() + "art.ans").c_str());
  // Scheduled directly at 510 ms, because the rig's own spacing of 10 ms would not let it arrive
  // in the middle of the message.
  pressed.backend.ScheduleKey(kKeyGapMs + 500, ExtendedKey(Scan::F1));
  pressed.Menu({kEnter});
  EXPECT_LT(pressed.backend.NowUs(), (kKeyGapMs + 600) * 1000);
  // An extended key is read as two halves, and a second half left behind would be taken as a key
  // by the next wait.
  EXPECT_FALSE(pressed.platform.KeyWaiting()) << "the key, both halves, was used up";
}

// The menu alone over a screen of every byte and attribute, with the cursor hidden in an odd place
// and shape: whatever the path, everything is back and the cursor is shown.
TEST(FileActionMenu, ScreenAndCursorAreRestoredByteForByte) {
  const std::vector<Keys> paths = {
      {kEsc},
      {kTab, kTab, kEnter},
      {'R', kEnter, kEsc, kEsc},
      {'R', kEnter, kEnter, kEnter},        // renamed
      {kEnter},                             // deleted
      {'D', kEnter, 'x'},                   // delete refused: message, a key ends its pause
      {'R', kEnter, kEnter, kEnter, 'x'},   // rename refused
  };
  for (const int rows : {25, 50}) {
    for (size_t p = 0; p < paths.size(); ++p) {
      MenuRig rig;
      if (rows == 50) rig.platform.SetCondensedRows();
      ScreenBuffer& screen = rig.platform.Screen();
      for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
          // Both values change from cell to cell in different ways. A cell one row down and seven
          // columns to the left has the same character, but its attribute differs by 3 - 35 = -32,
          // so a shifted restore is noticed.
          screen.Put(column, row, static_cast<uint8_t>(row * 7 + column),
                     static_cast<uint8_t>(row * 3 + column * 5));
        }
      }
      screen.Cursor() = {61, rows - 2, false, 0, 7};
      // Copied before the menu runs, because screen refers to the live buffer that the menu draws
      // on.
      const ScreenBuffer before = screen;
      rig.OpenForMenu("art.ans", "x");
      // Paths 5 and 6 need a disk that refuses: the file is gone before Delete, or the suggested
      // name is taken before Rename. The numbers follow the order of the list above.
      if (p == 5) unlink((rig.dir.Path() + "art.ans").c_str());
      if (p == 6) rig.dir.Write("ZARPOQ.ANS", "y");
      rig.Menu(paths[p]);
      SCOPED_TRACE("path " + std::to_string(p) + ", " + std::to_string(rows) + " rows");
      ExpectSameScreen(rig.platform.Screen(), before);
      EXPECT_TRUE(rig.platform.Screen().Cursor().Visible);
      EXPECT_TRUE(rig.ScriptUsedUp());
      // Code 201 is the frame's upper left corner. Without this check a menu that drew nothing
      // would pass as a perfect restore.
      EXPECT_EQ(rig.WhileAwaiting(0).At(5, 6).Character, 201) << "the window was there";
    }
  }
}

TEST(FileActionMenu, FileLeftOpenByCancelIsClosedBeforeTheNextOpens) {
  MenuRig rig;
  rig.View({'C', kEnter});
  EXPECT_TRUE(rig.viewer.State().ShownFile.IsOpen());
  rig.dir.Write("next.ans", "NEXT");
  // These keys come at 40 and 50 ms, after the first run's last key at 30, so the second display
  // does not discard them as already waiting.
  rig.Schedule({'x', kEnter});
  rig.viewer.ViewAnsiFile(rig.dir.Path(), "next.ans", "", 0, 3, 0, false, true, true, true);
  // The second Enter chose Delete and removed next.ans. The first file, still open after Cancel,
  // had to be replaced in the shared state for the deletion to act on the right one.
  EXPECT_EQ(rig.Files(), std::vector<std::string>{"art.ans"}) << "the second file was deleted";
}

}  // namespace
}  // namespace zarpo
