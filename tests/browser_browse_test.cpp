// Changing directory, mask and file name, and whole browses: every way a browse ends, the list put
// back after each view, and the screen given back at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "browser_rig.h"
#include "sauce_bytes.h"

namespace zarpo {
namespace {

// Takes a capital letter from A to Z, as the index is its distance from 'A': Alt('C') reads
// element 2 of the table. A small letter would index past the capitals.
uint16_t Alt(char letter) { return ExtendedKey(Scan::AltLetter[letter - 'A']); }

// Adds a key schedule to the browser rig. Tests queue all their keys first and then call Loop,
// which runs PickLoop until the browser has read its way to an outcome.
struct DialogRig : BrowserRig {
  // Keys one a second, after those scheduled before.
  void Keys(const std::vector<uint16_t>& keys) {
    // A loop that has already run has moved the virtual clock on. Starting from the later of the
    // two times keeps a second batch of keys from being scheduled in the past.
    next_key_ms = std::max(next_key_ms, platform.NowMs());
    // The time is raised before it is used, so with the clock at 0 the first key comes at 1000 ms,
    // the second at 2000 ms, and so on. Tests that look up frames by time count on this.
    for (const uint16_t key : keys) backend.ScheduleKey(next_key_ms += 1000, key);
  }
  long long next_key_ms = 0;
  void Type(const std::string& text) {
    std::vector<uint16_t> keys(text.begin(), text.end());
    Keys(keys);
  }
  int16_t Loop() {
    // PickLoop reports through this reference. Tests that expect Chosen also check ChosenName,
    // which the preset value here cannot supply.
    int16_t outcome = BrowseOutcome::Chosen;
    browser.PickLoop(outcome);
    return outcome;
  }
};

TEST(BrowserPaths, SplitPathSpec) {
  struct Case {
    std::string Spec, Dir, Mask;
  };
  // The cases fix how the parts are told apart. A single letter and colon in front are dropped,
  // while in "AB:X" the colon belongs to the mask. A spec ending in a slash gets the mask "*.*".
  // In "/art//./old/../new/" the double slash and "." vanish and ".." takes "old" away, which
  // leaves "/art/new/". The mask is not cut to twelve characters.
  const Case cases[] = {
      {"*.ANS", "/start/here/", "*.ANS"},
      {"/art/gif/", "/art/gif/", "*.*"},
      {"/art/gif/*.GIF", "/art/gif/", "*.GIF"},
      {"A:*.ANS", "/start/here/", "*.ANS"},
      {"AB:X", "/start/here/", "AB:X"},
      {"gif/*.gif", "/start/here/gif/", "*.gif"},
      {"../*.ans", "/start/", "*.ans"},
      {"/art//./old/../new/a-much-longer-mask-than-twelve*.ans", "/art/new/", "a-much-longer-mask-than-twelve*.ans"},
      {"/", "/", "*.*"},
  };
  for (const Case& c : cases) {
    BrowserRig rig;
    // StartDir is given without a closing slash, yet the expected directories all end in one:
    // SplitPathSpec has to add it. A relative spec is joined to this directory, an absolute one
    // ignores it.
    rig.browser.State().StartDir = "/start/here";
    rig.browser.State().Spec = c.Spec;
    rig.browser.SplitPathSpec();
    EXPECT_EQ(rig.browser.State().Dir, c.Dir) << c.Spec;
    EXPECT_EQ(rig.browser.State().Mask, c.Mask) << c.Spec;
  }
  // Directories are passed around with their closing slash. ParentDirectory keeps it, and one
  // level below the root the answer is the root itself.
  EXPECT_EQ(ParentDirectory("/art/gif/"), "/art/");
  EXPECT_EQ(ParentDirectory("/art/"), "/");
  EXPECT_EQ(AddSlash(""), "/");
  EXPECT_EQ(RemoveSlash("/art/"), "/art");
}

TEST(BrowserDialogs, TypingOpensTheFileNameEntryWithTheCharacter) {
  DialogRig rig;
  rig.File("art.ans");
  rig.List();
  ScreenBuffer shown;
  // Each presented frame overwrites the one before, so after the loop this holds the last picture
  // shown, with the entry box still on it.
  rig.backend.OnPresent = [&](const ScreenBuffer& screen) { shown = screen; };
  // The first character goes to the list, not to an entry field. It must both open the entry and
  // become its first letter, or the chosen name would be RT.ANS.
  rig.Keys({'a'});
  rig.Type("rt.ans");
  rig.Keys({13});
  EXPECT_EQ(rig.Loop(), BrowseOutcome::Chosen);
  EXPECT_EQ(rig.browser.State().ChosenName, rig.dir.Path() + "ART.ANS") << "the directory goes in front";
  // The entry as it was shown: over the top of the list box, centred title, the upper-cased text.
  const BrowseState& s = rig.browser.State();
  EXPECT_NE(ScreenRowText(shown, s.Top).find("  Enter filename (or Esc)  "), std::string::npos);
  // The text is checked without its last letter, so the test holds whether or not the last
  // presented frame already shows the final S.
  EXPECT_NE(ScreenRowText(shown, s.Top + 1).find("ART.AN"), std::string::npos);
}

TEST(BrowserDialogs, TypedNamesAsTyped) {
  struct Case {
    std::string Typed;
    std::string Chosen;  // empty: the loop goes on and Escape ends it
    std::string Dir, Mask;
  };
  // What was typed decides what happens: a plain name is chosen even if no such file exists, a
  // closing slash lists that directory with "*.*", a wildcard replaces the mask and keeps the
  // directory, and a bare drive resets the mask to "*.*".
  const Case cases[] = {
      {"/x/art.ans", "/X/ART.ANS", "", ""},
      {"sub/", "", "sub/", "*.*"},
      {"*.txt", "", "", "*.TXT"},
      {"a:", "", "", "*.*"},
  };
  for (const Case& c : cases) {
    DialogRig rig;
    rig.Directory("SUB");
    rig.File("one.ans");
    rig.File("two.txt");
    rig.List();
    rig.Type(c.Typed);
    rig.Keys({13});
    // No Escape is scheduled. In the cases that only change the listing, the keys run out after
    // Enter, and the read that finds none ends the loop as Escaped.
    const int16_t outcome = rig.Loop();
    if (!c.Chosen.empty()) {
      EXPECT_EQ(outcome, BrowseOutcome::Chosen) << c.Typed;
      EXPECT_EQ(rig.browser.State().ChosenName, c.Chosen) << c.Typed;
    } else {
      EXPECT_EQ(outcome, BrowseOutcome::Escaped) << c.Typed;
      // Dir in the table is relative to the rig's directory. "sub/" is expected as "SUB/" because
      // the entry field turns letters into capitals.
      EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path() + (c.Dir == "sub/" ? "SUB/" : c.Dir)) << c.Typed;
      EXPECT_EQ(rig.browser.State().Mask, c.Mask) << c.Typed;
    }
  }
}

TEST(BrowserDialogs, EscapeInTheEntryChangesNothing) {
  DialogRig rig;
  rig.File("one.ans");
  rig.List();
  const ScreenBuffer before = rig.platform.Screen();
  rig.Type("xy");
  // The first Escape closes the entry, the second leaves the list. The cells are compared after
  // both, so the entry must have put back what it covered.
  rig.Keys({27, 27});
  EXPECT_EQ(rig.Loop(), BrowseOutcome::Escaped);
  EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells());
}

TEST(BrowserDialogs, AnEmptyListingAsksForANameUntilCancelled) {
  DialogRig rig;
  rig.File("notes.txt");
  rig.browser.Settings.FileAttr = 32;  // no directories, so the listing is really empty
  rig.List();
  EXPECT_EQ(rig.browser.State().Count, 0);
  ScreenBuffer shown;
  rig.backend.OnPresent = [&](const ScreenBuffer& screen) { shown = screen; };
  rig.Type("*.txt");
  // The first Enter accepts the mask "*.txt" in the prompt that the empty listing opened, the
  // second picks from the new listing. With no directories listed, notes.txt is its first entry,
  // so no Down is needed.
  rig.Keys({13, 13});
  EXPECT_EQ(rig.Loop(), BrowseOutcome::Chosen);
  EXPECT_EQ(rig.browser.State().ChosenName, rig.dir.Path() + "notes.txt") << "the new listing, then Enter";

  DialogRig empty;
  empty.browser.Settings.FileAttr = 32;
  empty.List();
  empty.backend.OnPresent = [&](const ScreenBuffer& screen) { shown = screen; };
  empty.Keys({27});
  // Escape at the prompt of an empty listing gives Cancelled, unlike Escape in a filled list,
  // which gives Escaped: here there is no list to fall back to.
  EXPECT_EQ(empty.Loop(), BrowseOutcome::Cancelled);
  EXPECT_NE(ScreenRowText(shown, empty.browser.State().Top).find("  No files  - enter filename  "),
            std::string::npos);
  // The same rig is run again after the cancel, so the prompt must open afresh. The typed name is
  // chosen although the file does not exist, and it comes back in capitals.
  empty.Type("gone.ans");
  empty.Keys({13});
  EXPECT_EQ(empty.Loop(), BrowseOutcome::Chosen);
  EXPECT_EQ(empty.browser.State().ChosenName, empty.dir.Path() + "GONE.ANS");
}

TEST(BrowserDialogs, DirectoryDialogListsOrBeepsAndGoesBack) {
  DialogRig rig;
  rig.Directory("art");
  rig.File("art/pic.ans");
  rig.File("top.ans");
  rig.List();
  const std::vector<std::string> before = rig.Names();
  // A directory that does not exist: one beep of 800 Hz for 200 ms, and the listing as it was.
  const std::vector<uint16_t> clear(60, ExtendedKey(Scan::Delete));
  // Home and the sixty Deletes empty the field before the new path is typed. This works as long as
  // directory and mask together have no more than sixty characters.
  rig.Keys({Alt('C'), ExtendedKey(Scan::Home)});
  rig.Keys(clear);
  rig.Type("/nope/*.*");
  rig.Keys({13});
  // Keys are only scheduled up to here, nothing has been read yet, so the tones counted below all
  // come from the loop.
  rig.backend.ClearTones();
  EXPECT_EQ(rig.Loop(), BrowseOutcome::Escaped);
  // One beep leaves two records, its start and its end. Their times are in microseconds, so a
  // distance of 200'000 is the 200 ms of the beep.
  ASSERT_EQ(rig.backend.Tones().size(), 2u);
  EXPECT_EQ(rig.backend.Tones()[0].Hertz, 800u);
  EXPECT_EQ(rig.backend.Tones()[1].TimeUs - rig.backend.Tones()[0].TimeUs, 200'000);
  EXPECT_EQ(rig.Names(), before);
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path());

  // The field starts with directory and mask: typing on at its end.
  rig.Keys({Alt('C')});
  rig.Keys(std::vector<uint16_t>(5, 8));  // "*.ANS" rubbed out
  rig.Type("art/");
  rig.Keys({13});
  rig.backend.ClearTones();
  rig.Loop();
  EXPECT_TRUE(rig.backend.Tones().empty());
  std::string upper = rig.dir.Path() + "ART/";
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(rig.browser.State().Dir, upper) << "as typed in the upper-casing field; it resolves";
  EXPECT_EQ(rig.browser.State().Mask, "*.*");
  // The directory keeps the capitals it was typed in, while the names come from the disk and keep
  // their own case.
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "pic.ans"}));
}

TEST(BrowserDialogs, NothingWithoutMemoryForTheScreenCopy) {
  DialogRig rig;
  rig.File("one.ans");
  rig.List();
  // The budget is lowered after the listing is read. Set earlier, it would cut the listing short
  // instead of refusing the dialog its copy of the screen.
  rig.platform.SetMemoryBudget(100);  // less than the entries already hold
  rig.Keys({Alt('C'), 'q'});
  EXPECT_EQ(rig.Loop(), BrowseOutcome::Escaped) << "no dialog, and the typed name behaves as Escape";
  // Alt+C and 'q' are both used up without ending the loop; the one idle read after them does
  // that.
  EXPECT_EQ(rig.backend.IdleReads(), 1);
}

// --- Whole browses ----------------------------------------------------------------------------------

struct BrowseRig : DialogRig {
  int16_t outcome = -1;
  ViewOptions options;
  // Runs a whole browse, from saving the screen to giving it back, where Loop runs the key loop
  // alone. It returns the chosen name, which is empty after Escape, and leaves the way it ended in
  // outcome.
  std::string Browse(const std::string& mask = "*.ANS") {
    return browser.BrowseDirectory(mask, outcome, options.BaudRate, options.NonstopDelay,
                                   static_cast<uint8_t>(platform.ScreenRows()), options.EscTranslate,
                                   options.Nonstop, options.PlayMusic, options.BlankScreen,
                                   options.PromptAfterView);
  }
  // Gives the screen a pattern, a text and a cursor place of its own, so that a restored screen
  // can be told from one that was merely cleared.
  void FillScreen() {
    platform.FillArea(1, 1, 80, 25, 0x1E, 0xB0);
    platform.WriteAt(30, 12, 0x4F, "the screen before");
    kit.PlaceCursor(9, 21);
  }
};

TEST(BrowserBrowse, EscapeGivesTheScreenAndCursorBack) {
  BrowseRig rig;
  rig.File("a.ans");
  rig.FillScreen();
  const ScreenBuffer before = rig.platform.Screen();
  rig.Keys({ExtendedKey(Scan::Down), 27});
  EXPECT_EQ(rig.Browse(), "");
  EXPECT_EQ(rig.outcome, BrowseOutcome::Escaped);
  EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells());
  EXPECT_EQ(rig.platform.Screen().Cursor(), before.Cursor());
  // No budget was set, so the largest free block has its unlimited value again only when the
  // screen copy and the list have both been released.
  EXPECT_EQ(rig.platform.LargestFreeBlock(), static_cast<size_t>(-1)) << "everything held is given back";

  BrowseRig kept;
  kept.File("a.ans");
  kept.FillScreen();
  kept.browser.Settings.RestoreOnExit = false;
  kept.Keys({27});
  kept.Browse();
  EXPECT_EQ(kept.At(kept.browser.State().Left, kept.browser.State().Top).Character, 201) << "the list stays";
  EXPECT_EQ(kept.platform.Screen().Cursor().Column, 9) << "the cursor is put back all the same";
  EXPECT_TRUE(kept.platform.Screen().Cursor().Visible);
}

// Every presented frame with the virtual time it was presented at.
struct Frames {
  std::vector<std::pair<int64_t, ScreenBuffer>> All;
  // The callback keeps the addresses of this object and of the rig, so neither may be moved or
  // destroyed while the rig still presents frames.
  void Watch(BrowseRig& rig) {
    rig.backend.OnPresent = [this, &rig](const ScreenBuffer& screen) { All.emplace_back(rig.platform.NowMs(), screen); };
  }
  // Takes frames strictly before the given time, where FirstFrom includes it. Both return nullptr
  // when no frame fits, and a pointer into All, which the next recorded frame may invalidate.
  const ScreenBuffer* LastBefore(int64_t ms) const {
    const ScreenBuffer* found = nullptr;
    for (const auto& [time, screen] : All) {
      if (time < ms) found = &screen;
    }
    return found;
  }
  const ScreenBuffer* FirstFrom(int64_t ms) const {
    for (const auto& [time, screen] : All) {
      if (time >= ms) return &screen;
    }
    return nullptr;
  }
  bool AnyRowStartsWith(const std::string& text) const {
    for (const auto& frame : All) {
      // Searching backwards from position 0 can only match at the start of the row, so this is a
      // prefix test. An empty text would match every frame.
      if (ScreenRowText(frame.second, 1).rfind(text, 0) == 0) return true;
    }
    return false;
  }
};

TEST(BrowserBrowse, EveryPickIsViewedAndTheListComesBackCellForCell) {
  BrowseRig rig;
  RecordFields wide;  // shown on a screen of 160 columns; the list's screen of 80 comes back
  wide.Width = 160;
  rig.dir.Write("one.ans", ArtWithSauce("\x1b[2J\x1b[1;33mONE", wide));
  rig.dir.Write("two.ans", "\x1b[44mTWO");
  rig.FillScreen();
  rig.UseListViewerSettings();
  Frames frames;
  frames.Watch(rig);
  // Down to one.ans at 1 s, picked at 2 s, a key at "Press any key!" at 3 s; then two.ans, left
  // with Escape in the viewer, and Escape out of the list.
  rig.Keys({ExtendedKey(Scan::Down), 13, ' ', ExtendedKey(Scan::Down), 13, 27, 27});
  rig.Browse();
  EXPECT_EQ(rig.outcome, BrowseOutcome::Escaped);
  EXPECT_TRUE(frames.AnyRowStartsWith("ONE"));
  EXPECT_TRUE(frames.AnyRowStartsWith("TWO"));
  EXPECT_TRUE(std::any_of(frames.All.begin(), frames.All.end(),
                          [](const auto& frame) { return frame.second.Columns() == 160; }));
  // Down comes at 1000 ms, the pick at 2000 ms and the key at the prompt at 3000 ms. The last
  // frame before 2000 is the list with the bar on one.ans, and the first from 3000 is the list
  // after the view.
  const ScreenBuffer* before = frames.LastBefore(2000);
  const ScreenBuffer* after = frames.FirstFrom(3000);
  ASSERT_TRUE(before != nullptr && after != nullptr);
  EXPECT_TRUE(before->Cells() == after->Cells()) << "the list as it was, the bar on the same entry";
  EXPECT_EQ(before->Cursor(), after->Cursor());
  EXPECT_NE(ScreenRowText(*after, 3).find("one.ans"), std::string::npos);
  // The attribute holds the foreground in its low four bits and the background above them: colour
  // 0 on colour 3, 48 in all, shows that the bar is on this row.
  EXPECT_EQ(after->At(2, 3).Attribute, 0 + 16 * 3);
}

TEST(BrowserBrowse, AFileDeletedAfterItsViewStaysListedAndIsReportedMissing) {
  BrowseRig rig;
  rig.File("gone.ans");
  rig.options.PromptAfterView = true;
  Frames frames;
  frames.Watch(rig);
  // Pick gone.ans, a key at "Press any key!", Delete in the menu after the view; pick it again.
  rig.Keys({ExtendedKey(Scan::Down), 13, ' ', 'D', 13, 13, 'k'});
  rig.Browse();
  EXPECT_EQ(rig.backend.IdleReads(), 1) << "the key that ends the report is used up; Escape leaves";
  EXPECT_FALSE(std::filesystem::exists(rig.dir.Path() + "gone.ans"));
  bool reported = false;
  for (const auto& frame : frames.All) {
    // The report is looked for on all 25 rows of every frame, since it is gone from the screen
    // again by the time the browse ends.
    for (int row = 1; row <= 25; ++row) {
      const std::string text = ScreenRowText(frame.second, row);
      if (text.find("gone.ans : NOT FOUND") != std::string::npos) reported = true;
    }
  }
  EXPECT_TRUE(reported) << "picked again under its old name, the viewer reports it, and the report is seen";
  EXPECT_EQ(rig.outcome, BrowseOutcome::Escaped);
}

// The directory changes right after its listing is read, before the pick: what is shown is the
// picked name alone (a "*" or "?" in it is no pattern), resolved without regard to case, and a picked
// name that no longer opens is reported as missing while the browse goes on.
TEST(BrowserBrowse, ADirectoryChangedAfterItsListingShowsOnlyThePickedName) {
  namespace fs = std::filesystem;
  struct Case {
    std::string What;
    std::vector<std::pair<std::string, std::string>> Files;  // name, text; the first is picked
    std::function<void(const std::string& dir)> Change;
    std::string Shown;   // the view's first row, or
    std::string Report;  // the report of a missing file
  };
  const Case cases[] = {
      {"removed", {{"gone.ans", "GONE"}}, [](const std::string& dir) { fs::remove(dir + "gone.ans"); }, "",
       "gone.ans : NOT FOUND"},
      {"renamed to another case", {{"Case.ans", "CASED"}},
       [](const std::string& dir) { fs::rename(dir + "Case.ans", dir + "CASE.ANS"); }, "CASED", ""},
      {"a name with a star removed beside a name it would match", {{"*.ans", "STAR"}, {"a.ans", "OTHER"}},
       [](const std::string& dir) { fs::remove(dir + "*.ans"); }, "", "*.ans : NOT FOUND"},
      {"names added beside a name with a question mark", {{"?.ans", "QUESTION"}},
       [](const std::string& dir) {
         // Each stream is a temporary that is closed at the end of its statement, so both files
         // are complete on disk before the browser goes on.
         std::ofstream(dir + "b.ans") << "OTHER";
         std::ofstream(dir + "Q.ANS") << "OTHER";
       },
       "QUESTION", ""},
      {"replaced by a directory", {{"dir.ans", "FILE"}},
       [](const std::string& dir) {
         fs::remove(dir + "dir.ans");
         fs::create_directory(dir + "dir.ans");
       },
       "", "dir.ans : NOT FOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    BrowseRig rig;
    for (const auto& [name, text] : c.Files) rig.dir.Write(name, "\x1b[2J" + text);
    bool changed = false;
    // Wraps the real search: the matches are read first, then the directory is changed, and the
    // old matches are returned. The browser thus holds names that no longer agree with the disk.
    rig.browser.FindMatches = [&](const std::string& filespec, uint8_t attributes, bool directories_only,
                                  PackShelf* packs) {
      std::vector<SearchEntry> matches = SearchMatches(filespec, attributes, directories_only, packs);
      // The change is made once, after the first search that is not for directories alone. A
      // second run would make fs::rename throw, as Case.ans is gone by then.
      if (!directories_only && !changed) {
        changed = true;
        c.Change(rig.dir.Path());
      }
      return matches;
    };
    Frames frames;
    frames.Watch(rig);
    // Down past "..", the pick, a key at "Press any key!" or at the report, Escape out of the list.
    rig.Keys({ExtendedKey(Scan::Down), 13, ' ', 27});
    rig.Browse();
    EXPECT_TRUE(changed);
    EXPECT_EQ(rig.outcome, BrowseOutcome::Escaped);
    EXPECT_FALSE(frames.AnyRowStartsWith("OTHER")) << "no other file is shown";
    if (c.Shown.empty()) {
      EXPECT_FALSE(frames.AnyRowStartsWith(c.Files.front().second));
    } else {
      EXPECT_TRUE(frames.AnyRowStartsWith(c.Shown));
    }
    bool reported = false;
    for (const auto& frame : frames.All) {
      for (int row = 1; row <= 25; ++row) {
        // The test for an empty Report comes first because find("") succeeds on every row; without
        // it, cases that expect no report would count as reported.
        if (!c.Report.empty() && ScreenRowText(frame.second, row).find(c.Report) != std::string::npos) {
          reported = true;
        }
      }
    }
    EXPECT_EQ(reported, !c.Report.empty());
    EXPECT_EQ(rig.backend.IdleReads(), 0) << "every key was used as planned";
  }
}

TEST(BrowserBrowse, OutcomesOfFailures) {
  {
    BrowseRig rig;
    rig.FillScreen();
    const ScreenBuffer before = rig.platform.Screen();
    // A copy of the screen takes 25 rows of 80 cells at two bytes, 4000 bytes. One byte less must
    // end the browse before it draws anything.
    rig.platform.SetMemoryBudget(25 * 160 - 1);
    rig.Browse();
    EXPECT_EQ(rig.outcome, BrowseOutcome::NoMemory);
    EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells()) << "nothing changed";
    EXPECT_TRUE(rig.platform.Screen().Cursor().Visible);
  }
  {
    BrowseRig rig;
    for (int i = 0; i < 10; ++i) rig.File("f" + std::to_string(i) + ".ans");
    rig.FillScreen();
    const ScreenBuffer before = rig.platform.Screen();
    // Here the screen copy fits, but only three entries beside it, while ten files and ".." are to
    // be listed. The browse must then put the screen back itself, as it fails after the copy is
    // made.
    rig.platform.SetMemoryBudget(25 * 160 + 3 * sizeof(FileEntry));
    rig.Browse();
    EXPECT_EQ(rig.outcome, BrowseOutcome::NoMemory) << "short during the first read";
    EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells());
    EXPECT_EQ(rig.backend.IdleReads(), 0) << "no key was read";
  }
  {
    BrowseRig rig;
    rig.FillScreen();
    const ScreenBuffer before = rig.platform.Screen();
    // An empty optional stands for a current directory that cannot be found out; the browse has to
    // end without touching the cells or the cursor.
    rig.browser.CurrentDirectory = [] { return std::optional<std::string>(); };
    rig.Browse();
    EXPECT_EQ(rig.outcome, BrowseOutcome::NoCurrentDir);
    EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells());
    EXPECT_EQ(rig.platform.Screen().Cursor(), before.Cursor());
  }
  {
    BrowseRig rig;
    rig.browser.Settings.FileAttr = 32;
    rig.FillScreen();
    const ScreenBuffer before = rig.platform.Screen();
    rig.Keys({27});
    rig.Browse();
    EXPECT_EQ(rig.outcome, BrowseOutcome::Cancelled) << "Escape at the empty listing's prompt";
    EXPECT_TRUE(rig.platform.Screen().Cells() == before.Cells());
  }
}

TEST(BrowserBrowse, TheSystemsCurrentDirectory) {
  const std::optional<std::string> here = SystemCurrentDirectory();
  ASSERT_TRUE(here.has_value());
  EXPECT_EQ(*here, std::filesystem::current_path().string());
}

}  // namespace
}  // namespace zarpo
