// The disk services: DOS-style wildcards and attributes, names resolved without regard to case,
// block reads with a read-ahead buffer, text lines and packed times.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/disk/block_file.h"
#include "platform/disk/directory_search.h"
#include "platform/disk/dos_time.h"
#include "platform/disk/path_resolve.h"
#include "platform/disk/text_file.h"
#include "platform/disk/wildcard.h"
#include "test_support.h"

namespace zarpo {
namespace {

// In these rules a trailing ".*" also accepts a name without a dot, so "*.*" matches "noext" and
// "x*.*" matches "xyz", while "?" stands for exactly one character and "a?t.ans" misses "at.ans".
TEST(Wildcards, DosRules) {
  struct Case {
    const char* Pattern;
    const char* Name;
    bool Matches;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"*.ANS", "art.ans", true}, {"*.ans", "ART.ANS", true}, {"*.ans", "art.ansi", false},
           {"a?t.ans", "art.ans", true}, {"a?t.ans", "at.ans", false}, {"*.*", "noext", true},
           {"*.*", "a.b.c", true}, {"x*.*", "xyz", true}, {"*", "anything.at.all", true},
           {"*a*b*c", "xxaxxbxxc", true}, {"*a*b*c", "xxaxxcxxb", false}, {"", "x", false},
           {"ART.ANS", "art.ans", true}, {"*.ANS", ".ans", true}}) {
    EXPECT_EQ(WildcardMatch(c.Pattern, c.Name), c.Matches) << c.Pattern << " ~ " << c.Name;
  }
}

// No time limit is set: a matcher that retried each star at each position would have so many ways
// to split 5000 characters over 200 stars that the test would appear to hang.
TEST(Wildcards, LongPatternsStayFast) {
  const std::string pattern = std::string(200, '*') + "b";
  EXPECT_FALSE(WildcardMatch(pattern, std::string(5000, 'a')));
}

struct DiskRig {
  TempDir dir;
  // Collects names in the order the search delivers them, without sorting, so callers can check
  // that order. Any status but Found ends the loop, so a missing directory looks like an empty one
  // here.
  std::vector<std::string> Search(const std::string& pattern, uint8_t attributes) {
    std::vector<std::string> names;
    DirectorySearch search;
    for (int status = search.FindFirstMatch(dir.Path() + pattern, attributes);
         status == SearchStatus::Found; status = search.FindNextMatch()) {
      names.push_back(search.Match().Name);
    }
    return names;
  }
};

TEST(DirectorySearch, AttributesDecideWhatIsReturnedSortedByName) {
  DiskRig rig;
  rig.dir.Write("b.ans", "b");
  rig.dir.Write("A.ans", "a");
  rig.dir.Write(".hidden.ans", "h");
  // The directory and the pipe also end in ".ans", so only the attribute mask can keep them out.
  mkdir((rig.dir.Path() + "sub.ans").c_str(), 0700);
  mkfifo((rig.dir.Path() + "pipe.ans").c_str(), 0600);
  using namespace FileAttribute;
  EXPECT_EQ(rig.Search("*.ans", Archive), (std::vector<std::string>{"A.ans", "b.ans"}));
  EXPECT_EQ(rig.Search("*.ans", Archive | Directory),
            (std::vector<std::string>{"A.ans", "b.ans", "sub.ans"}));
  // A name with a leading dot counts as hidden and sorts first, as "." is 2E and "A" is 41 in
  // ASCII. The directory stays out because its own bit is not in the mask.
  EXPECT_EQ(rig.Search("*.ans", Archive | Hidden | System),
            (std::vector<std::string>{".hidden.ans", "A.ans", "b.ans", "pipe.ans"}));
  EXPECT_TRUE(rig.Search("*.txt", Archive).empty());
}

TEST(DirectorySearch, MissingDirectoryAndUpperCaseDirectory) {
  DiskRig rig;
  mkdir((rig.dir.Path() + "Art").c_str(), 0700);
  rig.dir.Write("Art/x.ans", "x");
  DirectorySearch search;
  // Calls the search directly, because the rig's helper would lose the difference between this
  // status and a search without matches.
  EXPECT_EQ(search.FindFirstMatch(rig.dir.Path() + "none/*.ans", FileAttribute::Archive),
            SearchStatus::PathNotFound);
  // The directory part is matched without regard to case too, and the result is the bare name as
  // the disk spells it.
  EXPECT_EQ(rig.Search("ART/*.ANS", FileAttribute::Archive), (std::vector<std::string>{"x.ans"}));
}

TEST(DirectorySearch, EntryAttributesAndTimes) {
  DiskRig rig;
  const std::string path = rig.dir.Write("f.ans", "12345");
  uint64_t size = 0;
  int64_t modified = 0;
  // Size and time come back through the reference arguments; size starts at 0, so the 5 below must
  // come from this call.
  EXPECT_EQ(AttributesOf(path, "f.ans", size, modified), FileAttribute::Archive);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(AttributesOf(rig.dir.Path(), "x", size, modified), FileAttribute::Directory);
}

TEST(PathResolve, ComponentsAreFoundWithoutRegardToCase) {
  DiskRig rig;
  mkdir((rig.dir.Path() + "Music").c_str(), 0700);
  const std::string file = rig.dir.Write("Music/Tune.Ans", "x");
  EXPECT_EQ(ResolvePath(rig.dir.Path() + "MUSIC/TUNE.ANS"), file);
  // The last component does not exist and stays as it was given, while the directory before it
  // still gets its spelling on disk: "music/none.ans" becomes "Music/none.ans".
  EXPECT_EQ(ResolvePath(rig.dir.Path() + "music/none.ans"), rig.dir.Path() + "Music/none.ans");
  EXPECT_EQ(ResolvePath(file), file);
}

TEST(BlockFile, OnlyRegularFilesOpen) {
  DiskRig rig;
  mkdir((rig.dir.Path() + "d").c_str(), 0700);
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a blocking
  // open would hang the test.
  mkfifo((rig.dir.Path() + "p").c_str(), 0600);
  BlockFile file;
  EXPECT_EQ(file.Open(rig.dir.Path() + "d"), BlockFile::OpenResult::NotRegular);
  EXPECT_EQ(file.Open(rig.dir.Path() + "p"), BlockFile::OpenResult::NotRegular) << "and did not block";
  EXPECT_EQ(file.Open(rig.dir.Path() + "none"), BlockFile::OpenResult::Missing);
  EXPECT_EQ(file.Open("/dev/null"), BlockFile::OpenResult::NotRegular);
  EXPECT_FALSE(file.IsOpen());
}

TEST(BlockFile, BlockReadsAndSeeksAcrossTheReadAhead) {
  DiskRig rig;
  std::string bytes;
  // The period of 251 does not divide 256 or 65,536, so data taken from a wrong block or buffer
  // start differs from what is expected.
  for (int i = 0; i < 200'000; ++i) bytes += static_cast<char>(i % 251);
  BlockFile file;
  ASSERT_EQ(file.Open(rig.dir.Write("big", bytes)), BlockFile::OpenResult::Opened);
  EXPECT_EQ(file.Size(), bytes.size());
  uint8_t block[256];
  size_t got = 0;
  uint64_t offset = 0;
  // 200,000 bytes make 781 full blocks and a last one of 64, so a short count is normal at the
  // end. The check for a count above 0 also stops the loop if a read makes no progress.
  while (!file.AtEnd()) {
    ASSERT_TRUE(file.Read(block, sizeof block, got));
    ASSERT_GT(got, 0u);
    for (size_t i = 0; i < got; ++i) ASSERT_EQ(block[i], static_cast<uint8_t>(bytes[offset + i]));
    offset += got;
  }
  EXPECT_EQ(offset, bytes.size());
  // The 20 bytes from 65,530 cross offset 65,536 after the sixth, so block[10] lies beyond it.
  ASSERT_TRUE(file.Seek(65'530));
  ASSERT_TRUE(file.Read(block, 20, got));
  EXPECT_EQ(got, 20u);
  EXPECT_EQ(block[10], static_cast<uint8_t>(bytes[65'540]));
  // Seeking to the very end is allowed but one byte further is refused. A read at the end succeeds
  // with a count of 0.
  EXPECT_FALSE(file.Seek(bytes.size() + 1));
  ASSERT_TRUE(file.Seek(bytes.size()));
  ASSERT_TRUE(file.Read(block, 20, got));
  EXPECT_EQ(got, 0u);
}

TEST(TextFile, LineEndsAndLongLines) {
  DiskRig rig;
  TextFile text;
  // The last line has 304 characters and no line end. It is cut to the maximum and its rest is
  // dropped, since a fifth line would fail the count below.
  ASSERT_TRUE(text.Open(rig.dir.Write("s.txt", "one\r\ntwo\n\nlast" + std::string(300, 'x'))));
  std::string line;
  std::vector<std::string> lines;
  while (!text.AtEnd() && text.ReadLine(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "two");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3].size(), TextFile::kMaxLine);
  text.Reset();
  ASSERT_TRUE(text.ReadLine(line));
  EXPECT_EQ(line, "one");
}

TEST(DosTime, PacksLocalTimeAndClampsTheYears) {
  // This moment falls in September, so no local time zone can move it into another year.
  const DosDateTime when = UnpackDosTime(PackDosTime(1'000'000'000));  // 2001
  EXPECT_GE(when.Year, 2001);
  EXPECT_LE(when.Year, 2001);
  // A packed year is a seven-bit offset from 1980, which leaves 1980 to 2107. Time 0 is in 1970
  // and 2^40 seconds is more than 34,000 years later, so both are clamped.
  EXPECT_EQ(UnpackDosTime(PackDosTime(0)).Year, 1980);
  EXPECT_EQ(UnpackDosTime(PackDosTime(int64_t{1} << 40)).Year, 2107);
}

}  // namespace
}  // namespace zarpo
