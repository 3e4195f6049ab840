// The browser's file list: entry lines, the sort and its order of equal keys, and reading real
// directories.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "browser_rig.h"
#include "platform/disk/dos_time.h"

namespace zarpo {
namespace {

// Packs a date and time the DOS way: years since 1980 from bit 25, month from 21, day from 16,
// hour from 11, minute from 5, and the seconds left at 0. Nothing is checked, so the year must lie
// between 1980 and 2107.
uint32_t Packed(int year, int month, int day, int hour, int minute) {
  return (static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(month) << 21) |
         (static_cast<uint32_t>(day) << 16) | (static_cast<uint32_t>(hour) << 11) |
         (static_cast<uint32_t>(minute) << 5);
}

TEST(BrowserEntryLine, LongListingPieces) {
  struct Case {
    std::string Name;
    uint8_t Attr;
    uint64_t Size;
    uint32_t Time;
    std::string Line;
  };
  // Sizes have eight columns. 12345678 just fits; 123456789 does not and is divided by 1024 to
  // 120563K. 20 TB would be 21474836480K, then 20971520M, both still too wide, so it ends as
  // 20480G. Hours 13 and 23 are shown less twelve with a p.
  const Case cases[] = {
      {"ART.ANS", 32, 1234, Packed(1995, 3, 5, 9, 7), "ART.ANS         1234    Mar 05,1995     9:07a     A"},
      {"noon.ans", 33, 0, Packed(2001, 12, 31, 12, 30), "noon.ans           0    Dec 31,2001    12:30a  R  A"},
      {"one.ans", 32, 1, Packed(2001, 1, 1, 13, 0), "one.ans            1    Jan 01,2001     1:00p     A"},
      {"late.ans", 32, 1, Packed(2001, 1, 1, 0, 5), "late.ans           1    Jan 01,2001     0:05a     A"},
      {"sub", 16, 0, Packed(2010, 7, 4, 23, 59), "sub            <DIR>    Jul 04,2010    11:59p      "},
      {"..", 16, 0, Packed(2010, 7, 4, 1, 0), "..             <DIR>    Jul 04,2010     1:00a      "},
      {"odd", 32 | 4 | 2 | 1, 12345678, Packed(2020, 0, 9, 8, 0), "odd         12345678    09,2020     8:00a  RHSA"},
      {"big.ans", 32, 123456789, Packed(2020, 2, 2, 2, 2), "big.ans      120563K    Feb 02,2020     2:02a     A"},
      {"huge.iso", 32, 5ull << 30, Packed(2020, 2, 2, 2, 2), "huge.iso    5242880K    Feb 02,2020     2:02a     A"},
      {"vast.img", 32, 20ull << 40, Packed(2020, 2, 2, 2, 2), "vast.img      20480G    Feb 02,2020     2:02a     A"},
  };
  for (const Case& c : cases) {
    const FileEntry entry = MakeFileEntry(c.Name, c.Attr, c.Size, c.Time);
    EXPECT_EQ(EntryLine(entry, true), c.Line) << c.Name;
    // Bits 21 to 24 hold the month. Month 0 has no name, so its line lacks the name and the blank
    // after it and is shorter than the fixed width.
    if ((c.Time >> 21 & 15) != 0) {
      EXPECT_EQ(EntryLine(entry, true).size(), kLongEntryWidth) << c.Name;
    }
  }
}

TEST(BrowserEntryLine, NamesInTheirTwelveColumns) {
  struct Case {
    std::string Name, Shown, Stem, Ext;
  };
  // Twelve characters fit, longer names keep eleven and a "~". Stem and extension part at the last
  // dot, except that ".." stays whole. A UTF-8 letter takes one column: é becomes the byte 0x82,
  // while the euro sign, which has no such byte, becomes "?".
  const Case cases[] = {
      {"ART.ANS", "ART.ANS     ", "ART", "ANS"},
      {"readme", "readme      ", "readme", ""},
      {"..", "..          ", "..", ""},
      {"twelve.chars", "twelve.chars", "twelve", "chars"},
      {"a-very-long-name.ans", "a-very-long~", "a-very-long-name", "ans"},
      {"archive.tar.gz", "archive.tar~", "archive.tar", "gz"},
      {"caf\xc3\xa9.ans", "caf\x82.ans    ", "caf\xc3\xa9", "ans"},
      {"\xe2\x82\xac.ans", "?.ans       ", "\xe2\x82\xac", "ans"},
      {".hidden", ".hidden     ", "", "hidden"},
  };
  for (const Case& c : cases) {
    const FileEntry entry = MakeFileEntry(c.Name, 32, 0, 0);
    EXPECT_EQ(EntryLine(entry, false), c.Shown) << c.Name;
    // Shortening and translating affect the shown text alone. Opening the file needs the name byte
    // for byte, so it must come back unchanged even where the line shows "~" or "?".
    EXPECT_EQ(EntryFileName(entry), c.Name) << "the whole name opens";
    EXPECT_EQ(entry.Name, c.Stem) << c.Name;
    EXPECT_EQ(entry.Ext, c.Ext) << c.Name;
  }
}

TEST(BrowserEntryLine, AttributeLetters) {
  // Each letter has its fixed place, with a blank when its bit is off: 1 for R, 2 for H, 4 for S
  // and 32 for A. The directory bit 16 has no letter, and further bits are ignored.
  EXPECT_EQ(AttributeLetters(0), "    ");
  EXPECT_EQ(AttributeLetters(1), "R   ");
  EXPECT_EQ(AttributeLetters(2 | 32), " H A");
  EXPECT_EQ(AttributeLetters(4 | 16), "  S ");
  EXPECT_EQ(AttributeLetters(0xFF), "RHSA");
}

// The shell sort as it works on the list itself: halving gaps, each gap's pass repeated until it
// exchanges nothing.
void ReferenceSort(std::vector<FileEntry>& entries, int key) {
  const size_t count = entries.size();
  // For 17 entries the gaps are 8, 4, 2 and 1. With none or one the first gap is 0 and nothing is
  // compared.
  for (size_t gap = count / 2; gap > 0; gap /= 2) {
    bool swapped = true;
    while (swapped) {
      swapped = false;
      for (size_t i = 0; i + gap < count; ++i) {
        // Equal entries are not exchanged, or the pass would never come to rest. They can still
        // change places by way of others: in 2a, 2b, 1, 3 the gap of 2 swaps 2a with 1, which
        // leaves 2b ahead of 2a.
        if (EntryGreater(entries[i], entries[i + gap], key)) {
          std::swap(entries[i], entries[i + gap]);
          swapped = true;
        }
      }
    }
  }
}

// The seed makes the list repeatable, and distinct_values, at least 1, sets how many keys are
// equal: with 3, stems are a to c and sizes 0, 1000 or 2000.
std::vector<FileEntry> RandomEntries(size_t count, unsigned seed, int distinct_values) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(0, distinct_values - 1);
  std::vector<FileEntry> entries;
  for (size_t i = 0; i < count; ++i) {
    const std::string stem(1, static_cast<char>('a' + value(random) % 26));
    const std::string name = stem + std::to_string(i % 3) + (value(random) % 2 ? ".ans" : ".txt");
    const uint8_t attr = value(random) % 5 == 0 ? 16 : 32;
    FileEntry entry = MakeFileEntry(name, attr, static_cast<uint64_t>(value(random)) * 1000,
                                    static_cast<uint32_t>(value(random)) << 26);
    // The starting place, counted from 1, is what tells entries with equal keys apart after
    // sorting.
    entry.DosIndex = i + 1;
    entries.push_back(entry);
  }
  return entries;
}

TEST(BrowserSort, EqualKeysEndWhereTheShellSortLeavesThem) {
  for (const size_t count : {0u, 1u, 2u, 3u, 17u, 200u, 1001u}) {
    for (const int distinct : {3, 40, 100000}) {
      for (int key = 0; key <= 6; ++key) {
        // The seed does not depend on the key, so each key sorts the same list. Both sorts start
        // from equal copies, and any difference comes from the sort itself.
        std::vector<FileEntry> expected = RandomEntries(count, static_cast<unsigned>(count * 7 + distinct), distinct);
        std::vector<FileEntry> sorted = expected;
        ReferenceSort(expected, key);
        SortList(sorted, key);
        ASSERT_EQ(sorted.size(), expected.size());
        for (size_t i = 0; i < sorted.size(); ++i) {
          // The starting places are compared, not the names: a stable sort would also put the keys
          // in order but would fail here.
          ASSERT_EQ(sorted[i].DosIndex, expected[i].DosIndex)
              << "count " << count << ", " << distinct << " values, key " << key << ", place " << i;
        }
      }
    }
  }
}

TEST(BrowserSort, ComparesWholeSizesAndTimesWithoutSign) {
  FileEntry small = MakeFileEntry("small", 32, 100, Packed(2000, 1, 1, 0, 0));
  // 3 GB is more than a signed 32-bit number holds, and the year 2050 is stored as 70, which sets
  // the top bit of the packed time. Compared with sign, both would come out smaller.
  FileEntry large = MakeFileEntry("large", 32, 3ull << 30, Packed(2050, 1, 1, 0, 0));
  EXPECT_TRUE(EntryGreater(large, small, SortKey::BySize)) << "2 GB and more sorts after";
  EXPECT_TRUE(EntryGreater(large, small, SortKey::ByTime)) << "2044 and later sorts after";
  FileEntry dots = MakeFileEntry("..", 16, 0, 0);
  EXPECT_TRUE(EntryGreater(small, dots, SortKey::ByName)) << "\"..\" ahead of letters";
  FileEntry shorter = MakeFileEntry("ab.c", 32, 0, 0);
  FileEntry longer = MakeFileEntry("abc.a", 32, 0, 0);
  EXPECT_TRUE(EntryGreater(longer, shorter, SortKey::ByName)) << "a prefix is smaller";
  EXPECT_TRUE(EntryGreater(shorter, longer, SortKey::ByExtension));
}

TEST(BrowserRead, DirectoriesFirstThenMatchingFiles) {
  BrowserRig rig;
  rig.Directory("zeta");
  rig.Directory("alpha");
  rig.Directory(".git");  // hidden: not listed
  rig.File("b.ans", 10);
  rig.File("A.ANS", 20);
  rig.File("notes.txt", 40);
  rig.File(".secret.ans", 80);
  symlink("alpha", (rig.dir.Path() + "link").c_str());
  // The link to alpha counts as a directory and is listed. This one matches the mask but leads
  // nowhere, so it must be left out.
  symlink("nowhere", (rig.dir.Path() + "broken.ans").c_str());
  rig.List();
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "alpha", "link", "zeta", "A.ANS", "b.ans"}));
  const BrowseState& s = rig.browser.State();
  EXPECT_EQ(s.Count, 6);
  EXPECT_EQ(s.DirCount, 4);
  // The files hold 10, 20, 40 and 80 bytes, so the sum tells which were counted: 30 is b.ans and
  // A.ANS and no other combination.
  EXPECT_EQ(s.TotalBytes, 30u);
  EXPECT_EQ(s.Dir, rig.dir.Path());
  EXPECT_EQ(s.Mask, "*.ANS");
  EXPECT_EQ(rig.browser.EntryAt(6).DosIndex, 6u);
}

TEST(BrowserRead, AttributeSetsChooseWhatIsListed) {
  BrowserRig rig;
  rig.Directory("sub");
  rig.File("plain.ans");
  rig.File(".hidden.ans");
  mkfifo((rig.dir.Path() + "pipe.ans").c_str(), 0644);
  // Adding 2 and 4 brings in hidden and system files. A name with a leading dot is listed as
  // hidden, and the pipe, which is no regular file, as system.
  rig.browser.Settings.FileAttr = 16 | 32 | 2 | 4;
  rig.List();
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "sub", ".hidden.ans", "pipe.ans", "plain.ans"}));
  EXPECT_EQ(rig.browser.EntryAt(3).Attr, 2 | 32);
  EXPECT_EQ(rig.browser.EntryAt(4).Attr, 4);

  // The list is released before each further read, so that ReadDirectory starts from an empty one.
  rig.browser.FreeList();
  rig.browser.Settings.FileAttr = 16;
  rig.browser.ReadDirectory();
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "sub"})) << "directories alone";

  rig.browser.FreeList();
  rig.browser.Settings = DefaultBrowserSettings(true);
  rig.browser.Settings.AllowDirChange = false;
  rig.browser.ReadDirectory();
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"plain.ans"})) << "no directories without directory changes";
}

TEST(BrowserRead, ARootHasNoParentAndAnEmptyListingSaysSo) {
  BrowserRig rig;
  // The steps of a browse are taken by hand and in order: SplitPathSpec needs the spec and
  // StartDir, and ReadDirectory needs the directory and mask it makes, and the geometry for the
  // rows it writes.
  rig.browser.StartBrowse("/*.no-such-extension-here", 25);
  rig.browser.State().StartDir = "/";
  rig.browser.SplitPathSpec();
  rig.browser.ComputeGeometry();
  rig.browser.Settings.FileAttr = 32;  // no directories: the root's would fill the list
  rig.browser.ReadDirectory();
  EXPECT_EQ(rig.browser.State().Count, 0);
  EXPECT_NE(rig.Row(rig.browser.State().Separator + 1).find("No files ... "), std::string::npos);

  rig.browser.FreeList();
  rig.browser.Settings.FileAttr = 16;
  rig.browser.ReadDirectory();
  for (const std::string& name : rig.Names()) EXPECT_NE(name, "..");
}

TEST(BrowserRead, AShortageStopsTheReadAndTheNextReadStartsAfresh) {
  BrowserRig rig;
  for (int i = 0; i < 20; ++i) rig.File("f" + std::to_string(100 + i) + ".ans");
  // Twenty files and ".." make 21 entries, far more than the budget allows. The count is only
  // required to lie between 1 and 20.
  rig.platform.SetMemoryBudget(6 * sizeof(FileEntry));
  rig.List();
  EXPECT_TRUE(rig.browser.State().OutOfMemory);
  EXPECT_GT(rig.browser.State().Count, 0) << "what was read stays listed";
  EXPECT_LT(rig.browser.State().Count, 21);
  const int64_t first_count = rig.browser.State().Count;
  rig.browser.FreeList();
  rig.browser.ReadDirectory();
  // The second read can reach the same count only if FreeList returned all that the first one
  // held.
  EXPECT_EQ(rig.browser.State().Count, first_count) << "the freed list is memory again";
  rig.browser.FreeList();
  rig.platform.SetMemoryBudget(static_cast<size_t>(-1));
  rig.browser.ReadDirectory();
  EXPECT_FALSE(rig.browser.State().OutOfMemory);
  EXPECT_EQ(rig.browser.State().Count, 21);
}

TEST(BrowserRead, UpperCasedPathsResolve) {
  BrowserRig rig;
  rig.Directory("Art");
  rig.File("Art/Pic.Ans");
  rig.browser.StartBrowse("", 25);
  rig.browser.State().StartDir = RemoveSlash(rig.dir.Path());
  // The disk has "Art", so the directory must be found without regard to case. The listed name
  // keeps the case it has on disk.
  rig.browser.State().Spec = "ART/*.ANS";
  rig.browser.SplitPathSpec();
  rig.browser.ComputeGeometry();
  rig.browser.ReadDirectory();
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "Pic.Ans"}));
}

}  // namespace
}  // namespace zarpo
