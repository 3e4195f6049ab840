// Packs as read-only directories: the name rules, listings through the directory search, members
// read whole into memory, packs inside packs, and damaged, encrypted and inflating packs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "browser_rig.h"
#include "fuzz/fuzz_inputs.h"
#include "pack_maker.h"
#include "platform/disk/block_file.h"
#include "platform/disk/directory_search.h"
#include "platform/disk/file_ops.h"
#include "platform/disk/pack_names.h"
#include "programs/quick/filespec_matches.h"
#include "programs/quick/quick_viewer.h"
#include "programs/quick/sauce_info.h"
#include "sauce_bytes.h"
#include "test_support.h"

namespace zarpo {
namespace {

TEST(PackNames, StoredNamesStayInsideThePack) {
  struct Case {
    const char* Stored;
    const char* Path;
  };
  // Leading slashes, "." and empty parts disappear. A ".." is dropped too but does not take back
  // the part before it: "a/./b//c/../d" keeps c and becomes "a/b/c/d". A name with nothing left
  // gives an empty path.
  for (const Case& c : std::initializer_list<Case>{{"ART.ANS", "ART.ANS"},
                                                   {"SUB/X.ANS", "SUB/X.ANS"},
                                                   {"/etc/passwd", "etc/passwd"},
                                                   {"../../UP.ANS", "UP.ANS"},
                                                   {"a/./b//c/../d", "a/b/c/d"},
                                                   {"SUB/", "SUB"},
                                                   {"..", ""},
                                                   {"", ""}}) {
    EXPECT_EQ(MemberPath(c.Stored), c.Path) << c.Stored;
  }
}

TEST(PackNames, PacksAreKnownByTheirExtensionInAnyCase) {
  for (const char* name : {"acid-0796.zip", "ICE.ZIP", "old.LZH", "x.lha", "y.rar", "z.7z", "t.tar",
                           "t.tar.gz", "t.TGZ", "t.tar.bz2", "t.txz", "t.tar.zst"}) {
    EXPECT_TRUE(IsPackName(name)) << name;
  }
  // Names without a base or without a dot are no packs. A bare ".gz" is none either, although
  // ".tar.gz" is: it need not hold an archive at all.
  for (const char* name : {"art.ans", "zip", ".zip", "x.gz", "x.zipx", "tar"}) {
    EXPECT_FALSE(IsPackName(name)) << name;
  }
}

TEST(PackNames, CodePageNamesBecomeUtf8AndUtf8StaysAsItIs) {
  EXPECT_EQ(MemberNameText("CP\x8e.ANS"), "CP\xc3\x84.ANS");                 // 0x8E is A with diaeresis
  // These bytes could be read as two code page 437 characters as well. As they form valid UTF-8,
  // they are kept unchanged.
  EXPECT_EQ(MemberNameText("UTF\xc3\x84.ANS"), "UTF\xc3\x84.ANS");
  EXPECT_EQ(MemberNameText("\xb0\xb1\xb2"), "\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93");  // the shades
}

// What a test compares of one search result, copied out so that a whole listing can be checked
// with one EXPECT_EQ.
struct Listed {
  std::string Name;
  uint8_t Attributes;
  uint64_t Size;
  bool IsPack;
  bool operator==(const Listed&) const = default;
};

// The cast to int prints the attributes as a number; a uint8_t would go out as a character.
std::ostream& operator<<(std::ostream& out, const Listed& listed) {
  return out << listed.Name << " attr " << int(listed.Attributes) << " size " << listed.Size
             << (listed.IsPack ? " pack" : "");
}

// A temporary folder with a search that lives as long as the rig, so a test can still ask the
// search about its last listing after List returns.
struct PackRig {
  TempDir dir;
  DirectorySearch search;
  // The default mask lets directories, packs and hidden names through. With Archive alone they are
  // left out, and only plain files and members remain.
  std::vector<Listed> List(const std::string& spec, uint8_t attributes = 0x37) {
    std::vector<Listed> listed;
    for (int status = search.FindFirstMatch(dir.Path() + spec, attributes); status == SearchStatus::Found;
         status = search.FindNextMatch()) {
      // The match is copied into the list before the search moves on to the next one.
      const SearchEntry& match = search.Match();
      listed.push_back({match.Name, match.Attributes, match.Size, match.IsPack});
    }
    return listed;
  }
  // Checks how the open ended, then reads everything in one go. Whatever does not open gives an
  // empty string, so tests of refusals can compare that too.
  std::string Read(const std::string& path, BlockFile::OpenResult expected = BlockFile::OpenResult::Opened) {
    BlockFile file;
    EXPECT_EQ(file.Open(dir.Path() + path), expected) << path;
    if (!file.IsOpen()) return "";
    std::string bytes(file.Size(), '\0');
    size_t got = 0;
    EXPECT_TRUE(file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got));
    // Cuts the buffer to what really arrived, so a short read shows up as different text and not
    // as trailing zero bytes.
    bytes.resize(got);
    return bytes;
  }
};

// Members of a pack carry the read-only attribute beside the archive one, unlike files on the
// disk.
constexpr uint8_t kFile = FileAttribute::ReadOnly | FileAttribute::Archive;
constexpr uint8_t kDir = FileAttribute::Directory;

TEST(Packs, AFolderListsPacksAsDirectoriesWithoutOpeningThem) {
  PackRig rig;
  rig.dir.Write("a.ans", "plain");
  rig.dir.Write("acid-0796.zip", "not even a pack: reading the folder opens no file");
  // The size of 49 is that of the file itself, so the pack was judged by its name alone. Its
  // content would have failed to open.
  EXPECT_EQ(rig.List("*.*"), (std::vector<Listed>{{"..", kDir, 0, false},
                                                   {"a.ans", FileAttribute::Archive, 5, false},
                                                   {"acid-0796.zip", kDir, 49, true}}));
  // A pack counts as a directory here, so a search for plain files passes it over.
  EXPECT_EQ(rig.List("*.*", FileAttribute::Archive), (std::vector<Listed>{{"a.ans", FileAttribute::Archive, 5, false}}));
}

TEST(Packs, ThePackRootListsRegularMembersFirstOfDuplicatesAndImplicitDirectories) {
  PackRig rig;
  rig.dir.Write("acid-0796.zip", MakePack("zip", ArtPackEntries()));
  std::vector<Listed> root = rig.List("acid-0796.zip/*.*");
  // Ten entries are stored. The link and the second LOGO.ANS are left out, which leaves eight, and
  // ".." makes nine.
  ASSERT_EQ(root.size(), 9u);
  EXPECT_EQ(root[0], (Listed{"..", kDir, 0, false}));
  // Ten bytes are the length of "logo bytes". The second entry of that name has eleven, so the
  // size tells which one was kept.
  EXPECT_EQ(root[1], (Listed{"LOGO.ANS", kFile, 10, false}));
  // The pack stores no entry for SUB itself. It comes from the path SUB/X.ANS and stands where
  // that member was met.
  EXPECT_EQ(root[2], (Listed{"SUB", kDir, 0, false}));
  EXPECT_EQ(root[3], (Listed{"ABS.ANS", kFile, 8, false}));
  EXPECT_EQ(root[4], (Listed{"UP.ANS", kFile, 8, false}));
  EXPECT_EQ(root[5], (Listed{"EMPTY", kDir, 0, false}));
  EXPECT_EQ(root[6], (Listed{"README.TXT", kFile, 7, false}));
  // The size is left out of the comparison because it depends on how well the inner pack was
  // compressed.
  EXPECT_EQ(root[7].Name, "INNER.ZIP");
  EXPECT_EQ(root[7].Attributes, kDir);
  EXPECT_TRUE(root[7].IsPack);
  // A leading dot gives a member the hidden attribute, which is why the search for *.ANS with
  // Archive alone does not find it.
  EXPECT_EQ(root[8], (Listed{".HIDDEN.ANS", kFile | FileAttribute::Hidden, 1, false}));
  EXPECT_EQ(rig.List("acid-0796.zip/*.ANS", FileAttribute::Archive),
            (std::vector<Listed>{{"LOGO.ANS", kFile, 10, false}, {"ABS.ANS", kFile, 8, false}, {"UP.ANS", kFile, 8, false}}));
  // Neither the pack's name on the disk nor the folder's name inside it is written as it is
  // stored; both are still found.
  EXPECT_EQ(rig.List("ACID-0796.ZIP/sub/*.ans", FileAttribute::Archive), (std::vector<Listed>{{"X.ANS", kFile, 8, false}}));
  // The pack could be read at the last search, which an empty listing alone would not tell.
  EXPECT_EQ(rig.search.PackResult(), PackPlaceResult::Found);
}

TEST(Packs, MembersAreReadWholeAndPathsFoundWithoutRegardToCase) {
  PackRig rig;
  rig.dir.Write("acid-0796.zip", MakePack("zip", ArtPackEntries()));
  EXPECT_EQ(rig.Read("acid-0796.zip/LOGO.ANS"), "logo bytes");  // the first of the two
  EXPECT_EQ(rig.Read("ACID-0796.ZIP/sub/x.ans"), "x in sub");
  EXPECT_EQ(rig.Read("acid-0796.zip/ABS.ANS"), "absolute");
  EXPECT_EQ(rig.Read("acid-0796.zip/INNER.ZIP/IN.ANS"), "inner art");
  // A link is not followed, although its target LOGO.ANS is in the same pack: it counts as
  // missing.
  EXPECT_EQ(rig.Read("acid-0796.zip/LINK.ANS", BlockFile::OpenResult::Missing), "");
  // A folder inside the pack exists but cannot be read as a file, which is a different answer from
  // a missing name.
  EXPECT_EQ(rig.Read("acid-0796.zip/SUB", BlockFile::OpenResult::NotRegular), "");
  EXPECT_EQ(rig.Read("acid-0796.zip/NONE.ANS", BlockFile::OpenResult::Missing), "");
  BlockFile file;
  ASSERT_EQ(file.Open(rig.dir.Path() + "acid-0796.zip/LOGO.ANS"), BlockFile::OpenResult::Opened);
  EXPECT_TRUE(file.InMemory());
  // Seeking 5 bytes in passes over "logo ". The read asks for 16 bytes and gets the remaining 5,
  // which also puts the file at its end.
  ASSERT_TRUE(file.Seek(5));
  uint8_t bytes[16];
  size_t got = 0;
  ASSERT_TRUE(file.Read(bytes, sizeof bytes, got));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), got), "bytes");
  EXPECT_TRUE(file.AtEnd());
}

TEST(Packs, APackInsideAPackOpensAndOneInsideThatIsAFile) {
  PackRig rig;
  rig.dir.Write("acid-0796.zip", MakePack("zip", ArtPackEntries()));
  const std::vector<Listed> inner = rig.List("acid-0796.zip/inner.zip/*.*");
  // The parent entry, IN.ANS and DEEP.ZIP.
  ASSERT_EQ(inner.size(), 3u);
  EXPECT_EQ(inner[1], (Listed{"IN.ANS", kFile, 9, false}));
  EXPECT_EQ(inner[2].Name, "DEEP.ZIP");
  // At this depth a pack is listed as an ordinary file, so it cannot be entered, and the search
  // below it finds nothing.
  EXPECT_EQ(inner[2].Attributes, kFile);
  EXPECT_FALSE(inner[2].IsPack);
  EXPECT_TRUE(rig.List("acid-0796.zip/INNER.ZIP/DEEP.ZIP/*.*").empty());
}

// Standard input is read whole from a pipe or a file, within the limit; a terminal is not read.
TEST(StandardInput, IsReadWholeFromAFileOrAPipeButNotFromATerminal) {
  TempDir dir;
  // Keeps the real standard input, since each call of the helper below puts something else in its
  // place.
  const int saved_input = dup(STDIN_FILENO);
  // Makes the descriptor standard input for one read and takes it over: the caller must not close
  // it again. The saved input is put back before the result is returned, so the checks that follow
  // run with the process as it was.
  auto from = [&](int descriptor) {
    dup2(descriptor, STDIN_FILENO);
    close(descriptor);
    BlockFile file;
    const BlockFile::OpenResult opened = file.OpenStandardInput();
    std::string bytes(file.Size(), '\0');
    size_t got = 0;
    // Reads only after a successful open. A refused input has to come back with its result alone.
    if (opened == BlockFile::OpenResult::Opened) file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got);
    dup2(saved_input, STDIN_FILENO);
    return std::make_pair(opened, bytes);
  };
  const std::string art = "\x1b[1;31mpiped art\r\n";
  EXPECT_EQ(from(open(dir.Write("in.ans", art).c_str(), O_RDONLY)), std::make_pair(BlockFile::OpenResult::Opened, art));
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], art.data(), art.size()), static_cast<ssize_t>(art.size()));
  // The writing end has to be closed before the pipe is read. While it stays open the reader waits
  // for more bytes and would never see the end.
  close(pipe_ends[1]);
  EXPECT_EQ(from(pipe_ends[0]), std::make_pair(BlockFile::OpenResult::Opened, art));
  // A pseudo-terminal stands for the keyboard of a user. O_NOCTTY keeps it from becoming the
  // controlling terminal of the test process.
  const int leader = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(leader, 0);
  ASSERT_EQ(grantpt(leader), 0);
  ASSERT_EQ(unlockpt(leader), 0);
  // The other side is opened while the leader is still open and is handed to the helper, which
  // closes it. The leader is closed only afterwards.
  EXPECT_EQ(from(open(ptsname(leader), O_RDWR | O_NOCTTY)).first, BlockFile::OpenResult::NotRegular);
  close(leader);
  // Past the limit: refused, and nothing kept.
  const std::string big = dir.Path() + "big";
  { std::ofstream(big, std::ios::binary) << std::string(kMemberLimitBytes + 1, 'x'); }
  // One byte past the limit is enough to be refused.
  EXPECT_EQ(from(open(big.c_str(), O_RDONLY)).first, BlockFile::OpenResult::TooLarge);
  close(saved_input);
}

TEST(Packs, AShelfReadsAPackOnceAndAgainWhenItChanged) {
  PackRig rig;
  PackShelf shelf;
  rig.dir.Write("p.zip", MakePack("zip", {{"A.ANS", "first a"}, {"B.ANS", "first b"}}));
  DirectorySearch search(&shelf);
  // This first search reads the pack and leaves its index on the shelf.
  ASSERT_EQ(search.FindFirstMatch(rig.dir.Path() + "p.zip/*.ANS", FileAttribute::Archive), SearchStatus::Found);
  // Another pack under the same name, its members in another order: the index kept is not used.
  rig.dir.Write("p.zip", MakePack("zip", {{"B.ANS", "second b, longer"}, {"A.ANS", "second a"}}));
  BlockFile file;
  // A.ANS was the first member before and is the second now. Going by the old index, the open
  // would reach the place of B.ANS, and its text differs in content and length.
  ASSERT_EQ(file.Open(rig.dir.Path() + "p.zip/A.ANS", &shelf), BlockFile::OpenResult::Opened);
  std::string bytes(file.Size(), '\0');
  size_t got = 0;
  ASSERT_TRUE(file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got));
  EXPECT_EQ(bytes, "second a");
}

TEST(Packs, NothingInsideAPackIsDeletedOrRenamed) {
  PackRig rig;
  const std::string pack = MakePack("zip", {{"LOGO.ANS", "logo"}});
  rig.dir.Write("p.zip", pack);
  const std::string member = rig.dir.Path() + "p.zip/LOGO.ANS";
  // Deleting, renaming inside the pack and moving a member out to the folder are all refused.
  EXPECT_FALSE(DeleteShownFile(member, 0, 0));
  EXPECT_FALSE(RenameWithoutReplacing(member, rig.dir.Path() + "p.zip/NEW.ANS"));
  EXPECT_FALSE(RenameWithoutReplacing(rig.dir.Path() + "p.zip/LOGO.ANS", rig.dir.Path() + "OUT.ANS"));
  EXPECT_EQ(rig.Read("p.zip/LOGO.ANS"), "logo");
  std::ifstream kept(rig.dir.Path() + "p.zip", std::ios::binary);
  // The pack file is compared byte for byte, so a rewrite that kept the member readable would be
  // noticed as well.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), pack);
}

TEST(Packs, CodePageAndUnicodeNamesAsTheirFlagsSay) {
  PackRig rig;
  // Stored as "CPX.ANS" and then given the code page byte: a name without the Unicode flag.
  rig.dir.Write("cp.zip", ReplaceStoredName(MakePack("zip", {{"CPX.ANS", "cp"}}), "CPX.ANS", "CP\x8e.ANS"));
  // Here the name is stored as UTF-8 with the Unicode flag, so it must not go through the code
  // page.
  rig.dir.Write("utf.zip", MakePack("zip", {{"UTF\xc3\x84.ANS", "utf"}}, nullptr, true));
  EXPECT_EQ(rig.List("cp.zip/*.ANS", FileAttribute::Archive), (std::vector<Listed>{{"CP\xc3\x84.ANS", kFile, 2, false}}));
  EXPECT_EQ(rig.List("utf.zip/*.ANS", FileAttribute::Archive), (std::vector<Listed>{{"UTF\xc3\x84.ANS", kFile, 3, false}}));
  // The name as it is listed also opens the member, although the pack stores the other spelling.
  EXPECT_EQ(rig.Read("cp.zip/CP\xc3\x84.ANS"), "cp");
}

TEST(Packs, OtherFormatsReadAlike) {
  PackRig rig;
  // A tar and a 7z go through the same path syntax as a ZIP, including names in another case.
  rig.dir.Write("t.tar", MakePack("tar", {{"SUB/T.ANS", "tar art"}}));
  rig.dir.Write("s.7z", MakePack("7zip", {{"S.ANS", "seven"}}));
  EXPECT_EQ(rig.Read("T.TAR/sub/t.ans"), "tar art");
  EXPECT_EQ(rig.Read("s.7z/S.ANS"), "seven");
}

TEST(Packs, EncryptedMembersAreListedAndNotRead) {
  PackRig rig;
  rig.dir.Write("locked.zip", MakePack("zip", {{"SECRET.ANS", "hidden art"}}, "password"));
  // ZIP encryption covers the data of the members but not their names, so the listing works
  // without a password.
  EXPECT_EQ(rig.List("locked.zip/*.ANS").size(), 1u);
  rig.Read("locked.zip/SECRET.ANS", BlockFile::OpenResult::Encrypted);
  rig.dir.Write("junk.zip", "this is no pack at all");
  // A file that is no pack at all is reported as damaged, not as missing, even though no member of
  // that name could exist.
  rig.Read("junk.zip/X.ANS", BlockFile::OpenResult::Damaged);
}

// The usual CRC-32 with the reflected polynomial, computed bit by bit. It starts from all ones and
// is inverted at the end; 7z headers carry this sum.
uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (const char byte : bytes) {
    crc ^= static_cast<uint8_t>(byte);
    // Subtracting the lowest bit from zero gives all ones or zero, so the polynomial is applied
    // only when the bit shifted out was set.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

// The lowest byte goes first, as 7z headers want it: Little(16, 8) is the byte 0x10 followed by
// seven zeros.
std::string Little(uint64_t value, int bytes) {
  std::string out;
  for (int at = 0; at < bytes; ++at) out += static_cast<char>((value >> (8 * at)) & 0xFF);
  return out;
}

// A 7z pack whose header is encrypted (AES): the signature header, 16 bytes that stand for the
// encrypted header, and the encoded header that says how they were packed.
std::string SevenZipWithEncryptedHeader() {
  const std::string packed(16, '\x5a');
  // The length is given because the header contains zero bytes, at which a plain string literal
  // would end. The pieces add up to 1 + 6 + 4 + 9 + 3 + 1 = 24.
  const std::string header = std::string("\x17"                       // an encoded header
                                         "\x06\x00\x01\x09\x10\x00"  // one packed stream of 16 bytes at 0
                                         "\x07\x0b\x01\x00"          // one folder
                                         "\x01\x24\x06\xf1\x07\x01\x02\x00\x00"  // one coder: AES, two bytes of properties
                                         "\x0c\x10\x00"              // 16 bytes unpacked
                                         "\x00",
                                         24);
  // Tells where the encoded header lies, counted from the end of the signature header: 16 bytes
  // on, after the packed data, then its length of 24 and its sum.
  std::string start = Little(packed.size(), 8) + Little(header.size(), 8) + Little(Crc32(header), 4);
  // Signature and version take 8 bytes, the sum over start 4 and start itself 20, which makes the
  // fixed 32 bytes at the front of a 7z file. Both sums have to be right, or the pack would count
  // as damaged before its encryption is noticed.
  return std::string("7z\xbc\xaf\x27\x1c\x00\x04", 8) + Little(Crc32(start), 4) + start + packed + header;
}

// Packs as archives hold them, whatever their names say, and packs read only in part: what a
// filespec of the quick viewer finds in each, and what is reported of it.
TEST(PackReports, EachPackListsWhatCanBeReadAndSaysWhy) {
  TempDir dir;
  const std::string zip = MakePack("zip", {{"A.ANS", "a"}, {"B.ANS", "b"}});
  std::vector<PackEntrySpec> five;
  for (const char* name : {"1.ANS", "2.ANS", "3.ANS", "4.ANS", "5.ANS"}) five.push_back({name, name});
  // Holds a whole ZIP as a member, with a directory of its own. Cutting 30 bytes from the end
  // spoils only the outer directory's end.
  const std::string nested = MakePack("zip", {{"OUTER.ANS", "outer"}, {"INNER.ZIP", MakePack("zip", {{"IN.ANS", "in"}})}});
  std::string noise(200000, '\0');  // bytes that do not deflate: the cut falls inside B.ANS
  uint32_t state = 1;
  // A linear congruential generator with a fixed start, so the pack is the same on each run. The
  // top byte is used because the low bits of such a generator repeat quickly.
  for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
  const std::string broken = MakePack("tgz", {{"A.ANS", "a"}, {"B.ANS", noise}});
  // Listed has the members in the order expected; Report is the text that explains what is not
  // shown, or empty when everything is.
  struct Case {
    std::string Name;
    std::string Bytes;
    std::vector<std::string> Listed;
    std::string Report;
  };
  const std::vector<Case> cases = {
      {"zip.7z", zip, {"A.ANS", "B.ANS"}, ""},
      {"zip.tgz", zip, {"A.ANS", "B.ANS"}, ""},
      {"tar.zip", MakePack("tar", {{"T.ANS", "t"}}), {"T.ANS"}, ""},
      {"7z.zip", MakePack("7zip", {{"S.ANS", "s"}}), {"S.ANS"}, ""},
      {"tgz.lzh", MakePack("tgz", {{"G.ANS", "g"}}), {"G.ANS"}, ""},
      {"padded.zip", zip + std::string(100, '\x1a'), {"A.ANS", "B.ANS"}, ""},
      {"stub.zip", std::string(1000, 'M') + zip, {"A.ANS", "B.ANS"}, ""},  // as a self-extracting pack is
      // Without the end of its directory, a ZIP is not read from its start (where the members of the
      // pack stored inside it would pass for its own).
      {"cut.zip", nested.substr(0, nested.size() - 30), {}, "damaged pack"},
      {"junk.zip", "no pack at all", {}, "damaged pack"},
      {"encrypted.7z", SevenZipWithEncryptedHeader(), {}, "encrypted"},
      {"three.zip", MakePack("zip", {five.begin(), five.begin() + 3}), {"1.ANS", "2.ANS", "3.ANS"}, ""},
      {"three.tgz", MakePack("tgz", {five.begin(), five.begin() + 3}), {"1.ANS", "2.ANS", "3.ANS"}, ""},
      {"many.zip", MakePack("zip", five), {"1.ANS", "2.ANS", "3.ANS"}, "listed 3 entries of more; the rest is not shown"},
      {"many.tgz", MakePack("tgz", five), {"1.ANS", "2.ANS", "3.ANS"}, "listed 3 entries of more; the rest is not shown"},
      {"zeros.tgz", MakePack("tgz", {{"A.ANS", "a"}, {"ZEROS.ANS", std::string(2 << 20, '\0')}, {"Z.ANS", "z"}}),
       {"A.ANS", "ZEROS.ANS"}, "unpacked 1 MiB to get past its members; the rest is not shown"},
      {"broken.tgz", broken.substr(0, broken.size() / 2), {"A.ANS", "B.ANS"}, "damaged pack after 2 entries; the rest is not shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    dir.Write(c.Name, c.Bytes);
    // A new shelf for each case, so no index from an earlier pack is at hand.
    PackShelf shelf;
    // Three entries and 1 MiB of unpacking keep the cases small. Exactly three members bring no
    // report, while five are cut to three with one. The 2 MiB member of zeros.tgz is still listed,
    // but getting past it to Z.ANS costs more than is allowed.
    shelf.SetLimits(PackLimits{3, 1 << 20});
    std::vector<std::string> listed;
    std::vector<std::string> reports;
    const std::vector<FilespecMatch> matches = MatchFilespec(dir.Path() + c.Name, &shelf);
    for (const FilespecMatch& match : matches) {
      if (match.IsReport()) {
        // A report stands for the pack as a whole, so its path is that of the pack and names no
        // member.
        EXPECT_EQ(match.Path, dir.Path() + c.Name);
        reports.push_back(match.ReportText());
      } else {
        // Takes off the folder, the pack's name and the slash after it, which leaves the path
        // inside the pack.
        listed.push_back(match.Path.substr(dir.Path().size() + c.Name.size() + 1));
        // Every member listed reads, but the one that the damage cuts off.
        BlockFile file;
        // The report comes last in the matches, so the entry just before it is the last member
        // listed. In the broken pack its header could still be read, but its data end early.
        const bool cut_off = c.Report.starts_with("damaged pack after") && &match == &matches.back() - 1;
        EXPECT_EQ(file.Open(match.Path, &shelf) == BlockFile::OpenResult::Opened, !cut_off) << match.Path;
      }
    }
    EXPECT_EQ(listed, c.Listed);
    // At most one report is expected for a pack, and none at all when everything could be listed.
    EXPECT_EQ(reports, c.Report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Report});
  }
}

// A pack inside a pack that cannot be held or read says why, as its members do.
TEST(PackReports, APackInsideAPackTooLargeOrEncryptedSaysSo) {
  TempDir dir;
  // Zeros compress very well, so the pack stays small on the disk although its member is one byte
  // over the limit.
  dir.Write("big.zip", MakePack("zip", {{"INNER.ZIP", std::string(kMemberLimitBytes + 1, '\0')}}));
  dir.Write("locked.zip", MakePack("zip", {{"INNER.ZIP", MakePack("zip", {{"IN.ANS", "in"}})}}, "password"));
  for (const auto& [pack, reason] : {std::pair{"big.zip", "too large"}, std::pair{"locked.zip", "encrypted"}}) {
    const std::vector<FilespecMatch> matches = MatchFilespec(dir.Path() + pack + "/INNER.ZIP");
    // One match only, the report: nothing from inside is listed next to it.
    ASSERT_EQ(matches.size(), 1u) << pack;
    EXPECT_EQ(matches[0].ReportText(), reason);
    BlockFile file;
    // The reason is a pointer to characters. Making a string of it compares the text and not the
    // address.
    EXPECT_EQ(file.Open(dir.Path() + pack + "/INNER.ZIP/IN.ANS"),
              std::string(reason) == "encrypted" ? BlockFile::OpenResult::Encrypted : BlockFile::OpenResult::TooLarge);
  }
}

// The pack with every size that its ZIP headers give for a member's inflated bytes replaced by
// claimed: in the local header, the data descriptor and the central directory.
std::string ClaimInflatedSize(std::string pack, uint32_t claimed) {
  struct Field {
    std::string_view Signature;
    size_t Offset;
  };
  // The places of the uncompressed size in the three kinds of ZIP records: 22 bytes into a local
  // header, 12 into a data descriptor and 24 into a directory entry. Records are found by
  // signature alone, so this suits packs whose packed data do not happen to contain one.
  for (const Field& field : {Field{"PK\x03\x04", 22}, Field{"PK\x07\x08", 12}, Field{"PK\x01\x02", 24}}) {
    for (size_t at = pack.find(field.Signature); at != std::string::npos; at = pack.find(field.Signature, at + 4)) {
      // ZIP stores its numbers with the lowest byte first.
      for (size_t byte = 0; byte < 4; ++byte) pack[at + field.Offset + byte] = static_cast<char>(claimed >> (8 * byte));
    }
  }
  return pack;
}

TEST(Packs, AMemberThatInflatesPastTheLimitIsRefusedWhateverItsHeaderSays) {
  PackRig rig;
  const std::string bomb = MakePack("zip", {{"BOMB.ANS", std::string(kMemberLimitBytes + 1, '\0')}});
  rig.dir.Write("bomb.zip", bomb);
  // This header tells the truth, so the member is plainly too large.
  rig.Read("bomb.zip/BOMB.ANS", BlockFile::OpenResult::TooLarge);
  rig.dir.Write("liar.zip", ClaimInflatedSize(bomb, 100));
  // The listing takes the size from the directory without inflating anything, so it shows the
  // claimed 100 bytes.
  EXPECT_EQ(rig.List("liar.zip/*.*", FileAttribute::Archive), (std::vector<Listed>{{"BOMB.ANS", kFile, 100, false}}));
  BlockFile file;
  const BlockFile::OpenResult opened = file.Open(rig.dir.Path() + "liar.zip/BOMB.ANS");
  // Refused for its size, or for the sums that no longer agree, but never held past the limit.
  EXPECT_TRUE(opened == BlockFile::OpenResult::TooLarge || opened == BlockFile::OpenResult::Damaged ||
              (opened == BlockFile::OpenResult::Opened && file.Size() <= kMemberLimitBytes))
      << static_cast<int>(opened);
}

// The fuzz target's seeds: every small pack of the tests, listed and read as the target reads them.
TEST(Packs, TheSmallPacksReadAsTheFuzzTargetReadsThem) {
  TempDir dir;
  for (const NamedPack& pack : SmallPacks()) {
    SCOPED_TRACE(pack.Name);
    // The input begins with one byte that picks a name from kPackInputNames; the pack's bytes
    // follow.
    const std::string input = fuzz::PackInputOf(pack.Name, pack.Bytes);
    // The picked name has to lead to the same format as the pack's own name, or the seed would
    // exercise a different reader.
    EXPECT_EQ(PackFormatOf(fuzz::kPackInputNames[static_cast<uint8_t>(input[0])]), PackFormatOf(pack.Name));
    fuzz::RunPackInput(dir.Path(), reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
}

// Past a member of a compressed tar the reader inflates it: within a budget, as the entries of an
// index are, so that a small pack cannot hold the reader for minutes or fill the memory.
TEST(Packs, TheWayThroughAPackIsBounded) {
  TempDir dir;
  const std::string path = dir.Write("big.tgz", MakePack("tgz", {{"A.ANS", "a"},
                                                                  {"BIG.ANS", std::string(4 << 20, '\0')},
                                                                  {"Z.ANS", "z"}}));
  // The paths at the root of the index, in the order the index gives them.
  auto names = [](const PackIndex& index) {
    std::vector<std::string> listed;
    for (const PackMember* member : index.EntriesOf("")) listed.push_back(member->Path);
    return listed;
  };
  // The limits, what the index then lists, whether it was cut short, and how reading the last
  // member ends.
  struct Case {
    PackLimits Limits;
    std::vector<std::string> Listed;
    bool Damaged;
    MemberReadResult LastRead;
  };
  // With the default limits all of it is read. With 1 MiB, BIG.ANS is listed but its 4 MiB cannot
  // be passed, either for the index or to reach Z.ANS. With two entries allowed and 1 GiB to
  // unpack, the index is cut after BIG.ANS and yet Z.ANS can be read: the entry limit holds for
  // the index only.
  for (const Case& c : {Case{PackLimits{}, {"A.ANS", "BIG.ANS", "Z.ANS"}, false, MemberReadResult::Read},
                        Case{PackLimits{100, 1 << 20}, {"A.ANS", "BIG.ANS"}, true, MemberReadResult::Damaged},
                        Case{PackLimits{2, 1ull << 30}, {"A.ANS", "BIG.ANS"}, true, MemberReadResult::Read}}) {
    PackReader reader(path, PackFormat::Tar);
    // The limits have to be in place before the index is read, as they decide where it stops.
    reader.SetLimits(c.Limits);
    PackIndex index;
    // A pack cut short by a limit still opens. The caller has to ask Cut whether the listing is
    // complete.
    ASSERT_EQ(reader.ReadIndex(index), PackOpenResult::Opened);
    EXPECT_EQ(names(index), c.Listed) << c.Limits.Entries;
    EXPECT_EQ(index.Cut() != PackCut::None, c.Damaged) << c.Limits.Entries;
    std::vector<uint8_t> bytes;
    // Members are numbered from 0, so 2 is Z.ANS, the one behind the large member.
    EXPECT_EQ(reader.ReadMember(2, bytes), c.LastRead) << c.Limits.Entries;
  }
}

// Members read in any order are the right ones: a ZIP's each straight from its directory entry,
// another format's on from where the last one was read, or from the start for one before it.
TEST(Packs, MembersReadInAnyOrderAreTheirOwn) {
  TempDir dir;
  std::vector<PackEntrySpec> entries;
  for (int number = 0; number < 6; ++number) {
    // Each member has its own letter and its own length, from 1000 to 1005 bytes, so bytes taken
    // from a neighbour or from the wrong offset cannot match.
    entries.push_back({"M" + std::to_string(number) + ".ANS", std::string(1000 + number, static_cast<char>('a' + number))});
  }
  for (const char* format : {"zip", "tgz", "7zip", "tar"}) {
    SCOPED_TRACE(format);
    // No format is given, so the reader has to find it out from the content.
    PackReader reader(dir.Write(std::string("p.") + format, MakePack(format, entries)), PackFormat::None);
    PackIndex index;
    ASSERT_EQ(reader.ReadIndex(index), PackOpenResult::Opened);
    // The order holds each kind of move: the next member, a jump ahead, one step back, a return to
    // the start and another jump.
    for (const size_t number : {0, 1, 3, 5, 4, 0, 2}) {
      std::vector<uint8_t> bytes;
      // The number comes from the index and not from the loop, since it is the index that ties a
      // name to its place in the pack.
      ASSERT_EQ(reader.ReadMember(index.Find(entries[number].Name)->HeaderNumber, bytes), MemberReadResult::Read);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), entries[number].Bytes) << number;
    }
    std::vector<uint8_t> bytes;
    // Six members have the numbers 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(reader.ReadMember(entries.size(), bytes), MemberReadResult::Missing);
  }
}

TEST(PackBrowsing, APackIsListedAsADirectoryEnteredAndLeft) {
  BrowserRig rig;
  rig.File("a.ans", 3);
  rig.dir.Write("acid-0796.zip", MakePack("zip", ArtPackEntries()));
  rig.dir.Write("junk.zip", "no pack");
  rig.List();
  // Packs stand with the directories before the plain files. The unreadable one is among them too,
  // because the folder has not looked inside.
  ASSERT_EQ(rig.Names(), (std::vector<std::string>{"..", "acid-0796.zip", "junk.zip", "a.ans"}));
  // Entries count from 1, with ".." as the first, so 2 is the first pack.
  EXPECT_TRUE(rig.browser.EntryAt(2).IsPack);
  EXPECT_EQ(SizeField(rig.browser.EntryAt(2)), "  <PACK>");
  // Schedules the keys 10 ms apart from the present virtual time, which has moved on since the
  // last call, and then runs the browser's loop on them.
  auto pick = [&](std::vector<uint16_t> keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      rig.backend.ScheduleKey(rig.platform.NowMs() + static_cast<int64_t>(i + 1) * 10, keys[i]);
    }
    int16_t outcome = BrowseOutcome::Chosen;
    rig.browser.PickLoop(outcome);
    return outcome;
  };
  // A pack that cannot be read is reported, and its folder stays listed.
  pick({ExtendedKey(Scan::Down), ExtendedKey(Scan::Down), 13, 'x'});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path());
  EXPECT_EQ(rig.browser.State().Count, 4);
  // The selection is still on junk.zip, so a single step up in the next call reaches the readable
  // pack.
  EXPECT_EQ(rig.browser.State().Current, 3);
  pick({ExtendedKey(Scan::Up), 13});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path() + "acid-0796.zip/");
  // Folders and the inner pack come first, in stored order, then the art. README.TXT does not fit
  // the mask, and the hidden member is not shown.
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "SUB", "EMPTY", "INNER.ZIP", "LOGO.ANS", "ABS.ANS", "UP.ANS"}));
  EXPECT_EQ(SizeField(rig.browser.EntryAt(2)), "   <DIR>");
  // Entry 5 is LOGO.ANS, read-only as every member is.
  EXPECT_EQ(AttributeLetters(rig.browser.EntryAt(5).Attr), "R  A");
  pick({ExtendedKey(Scan::Down), ExtendedKey(Scan::Down), ExtendedKey(Scan::Down), 13});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path() + "acid-0796.zip/INNER.ZIP/");
  // DEEP.ZIP is missing because at this depth it is a plain file and the mask does not fit it.
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "IN.ANS"}));
  // Enter on ".." goes up by one level only, from the inner pack to the outer one.
  pick({13});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path() + "acid-0796.zip/");
  // Alt+B also goes up, here out of the pack and back to the folder on the disk.
  pick({ExtendedKey(Scan::AltLetter['B' - 'A'])});
  EXPECT_EQ(rig.browser.State().Dir, rig.dir.Path());
  // A picked member is named through the pack.
  pick({ExtendedKey(Scan::Down), 13, ExtendedKey(Scan::Down), ExtendedKey(Scan::Down), ExtendedKey(Scan::Down),
        ExtendedKey(Scan::Down), 13});
  EXPECT_EQ(rig.browser.State().ChosenName, rig.dir.Path() + "acid-0796.zip/LOGO.ANS");
}

TEST(PackBrowsing, TypedPathsPassThroughPacksInTheUpperCasingField) {
  BrowserRig rig;
  rig.dir.Write("acid-0796.zip", MakePack("zip", ArtPackEntries()));
  rig.List();
  // One clock for all the keys of this test: each is due 100 ms after the one before, across all
  // calls of the helpers, so typed text arrives in order.
  int64_t at_ms = rig.platform.NowMs();
  auto keys = [&](const std::vector<uint16_t>& codes) {
    for (const uint16_t code : codes) rig.backend.ScheduleKey(at_ms += 100, code);
  };
  auto type = [&](const std::string& text) { keys(std::vector<uint16_t>(text.begin(), text.end())); };
  auto loop = [&] {
    int16_t outcome = BrowseOutcome::Chosen;
    rig.browser.PickLoop(outcome);
    return outcome;
  };
  // The fields turn what is typed into capitals, the temporary folder's path included. The
  // expected paths need the same change, and the files are found only because case is disregarded.
  std::string upper = rig.dir.Path();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Alt+C: the field holds directory and mask; "*.ANS" rubbed out and a path into the pack typed.
  keys({ExtendedKey(Scan::AltLetter['C' - 'A'])});
  // Five backspaces, one for each character of "*.ANS".
  keys(std::vector<uint16_t>(5, 8));
  type("acid-0796.zip/sub/*.ans");
  keys({13});
  // Nothing is chosen by a change of directory. The loop comes back as escaped once the scheduled
  // keys are used up.
  EXPECT_EQ(loop(), BrowseOutcome::Escaped);
  EXPECT_EQ(rig.browser.State().Dir, upper + "ACID-0796.ZIP/SUB/");
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "X.ANS"}));
  // A typed name: a directory inside the inner pack is listed, a whole path picks the member.
  type(rig.dir.Path() + "acid-0796.zip/inner.zip/");
  keys({13});
  EXPECT_EQ(loop(), BrowseOutcome::Escaped);
  // DEEP.ZIP shows up here, unlike under the *.ANS mask: a path that ends in a slash lists
  // everything in that place.
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"..", "IN.ANS", "DEEP.ZIP"}));
  type(rig.dir.Path() + "acid-0796.zip/logo.ans");
  keys({13});
  EXPECT_EQ(loop(), BrowseOutcome::Chosen);
  EXPECT_EQ(rig.browser.State().ChosenName, upper + "ACID-0796.ZIP/LOGO.ANS");
  BlockFile file;
  // The chosen name is in capitals throughout and still opens, both on the disk and inside the
  // pack.
  EXPECT_EQ(file.Open(rig.browser.State().ChosenName), BlockFile::OpenResult::Opened);
  // A pack that cannot be read, typed or given to Alt+C: its report, and the folder stays.
  rig.dir.Write("junk.zip", "no pack");
  std::vector<std::string> reports;
  // Collects the reports in place of the viewer's usual way of showing them.
  rig.viewer.SetUnreadableReport([&](const std::string& path, const std::string& reason) { reports.push_back(path + ": " + reason); });
  const std::string before = rig.browser.State().Dir;
  type("junk.zip/");
  keys({13});
  keys({ExtendedKey(Scan::AltLetter['C' - 'A'])});
  // More backspaces than the field needs, as its length depends on the temporary folder's path.
  keys(std::vector<uint16_t>(60, 8));
  type(rig.dir.Path() + "junk.zip/*.*");
  keys({13, 27});
  EXPECT_EQ(loop(), BrowseOutcome::Escaped);
  // Neither failed attempt may change the directory, which is still inside the inner pack.
  EXPECT_EQ(rig.browser.State().Dir, before);
  EXPECT_EQ(reports, (std::vector<std::string>{rig.dir.Path() + "JUNK.ZIP: damaged pack",
                                               upper + "JUNK.ZIP: damaged pack"}));
}

TEST(PackFilespecs, APackStandsForItsRootArtInNameOrder) {
  TempDir dir;
  dir.Write("b.ans", "b");
  dir.Write("acid-0796.zip", MakePack("zip", {{"Z.ANS", "z"}, {"A.ANS", "a"}, {"N.TXT", "n"}, {"SUB/S.ANS", "s"}}));
  dir.Write("bad.zip", "no pack");
  // Gives each match relative to the folder and marks those that stand for a problem instead of a
  // file.
  auto paths = [&](const std::string& filespec) {
    std::vector<std::string> found;
    for (const FilespecMatch& match : MatchFilespec(dir.Path() + filespec)) {
      found.push_back(match.Path.substr(dir.Path().size()) + (match.Problem == PackPlaceResult::Found ? "" : " (problem)"));
    }
    return found;
  };
  // The packs take their places among the files by name, and the art inside each is sorted too,
  // though Z.ANS is stored before A.ANS. N.TXT is no art, and SUB/S.ANS does not lie in the root,
  // so both are left out.
  EXPECT_EQ(paths("*.*"), (std::vector<std::string>{"acid-0796.zip/A.ANS", "acid-0796.zip/Z.ANS", "b.ans", "bad.zip (problem)"}));
  EXPECT_EQ(paths("ACID-0796.ZIP"), (std::vector<std::string>{"acid-0796.zip/A.ANS", "acid-0796.zip/Z.ANS"}));
  // A mask given for the inside of the pack is taken literally and finds the text file too.
  // Without one, only art counts.
  EXPECT_EQ(paths("acid-0796.zip/*.*"),
            (std::vector<std::string>{"acid-0796.zip/A.ANS", "acid-0796.zip/N.TXT", "acid-0796.zip/Z.ANS"}));
  // The last part takes on the stored spelling, while the folder stays as it was typed.
  EXPECT_EQ(paths("acid-0796.zip/sub/s.ans"), (std::vector<std::string>{"acid-0796.zip/sub/S.ANS"}));
  EXPECT_EQ(paths("bad.zip/*.ANS"), (std::vector<std::string>{"bad.zip (problem)"}));
  // A lone dash passes unchanged; it must not be completed like a file name.
  EXPECT_EQ(CompleteFilespec("-"), "-");
}

TEST(PackFilespecs, TheQuickViewerReportsWhatCannotBeReadForAWhileAndShowsTheRest) {
  EngineRig rig;
  // The art goes to row 20, so the two reports in rows 1 and 2 are still on the screen at the end.
  rig.dir.Write("art.zip", MakePack("zip", {{"A.ANS", "\x1b[20;1Hart from the pack"}}));
  rig.dir.Write("bad.zip", "no pack");
  rig.dir.Write("locked.zip", MakePack("zip", {{"LOCKED.ANS", "secret"}}, "password"));
  const int64_t start_ms = rig.platform.NowMs();
  // The closing waits of the shown file take keys; the reports take none, so each stays 3 s.
  rig.backend.SetKeyWhenIdle('x');
  RunQuickViewer(rig.platform, rig.viewer,
                 {"/B", rig.dir.Path() + "locked.zip/locked.ans", rig.dir.Path() + "bad.zip", rig.dir.Path() + "art.zip"});
  // The member's name is shown as stored, in capitals, although it was given in small letters.
  EXPECT_EQ(rig.Row(1), "File: " + rig.dir.Path() + "locked.zip/LOCKED.ANS : ENCRYPTED");
  EXPECT_EQ(rig.Row(2), "File: " + rig.dir.Path() + "bad.zip : DAMAGED PACK");
  EXPECT_EQ(rig.Row(20), "art from the pack");
  // Two reports of three seconds each. The idle key would have cut them short if they accepted
  // keys.
  EXPECT_GE(rig.platform.NowMs() - start_ms, 6000);
}

TEST(PackFilespecs, InfoReadsRecordsInsidePacksAndNamesWhatCannotBeRead) {
  TempDir dir;
  RecordFields fields;
  fields.Title = "Inside the Pack";
  dir.Write("acid-0796.zip", MakePack("zip", {{"ART.ANS", ArtWithSauce("art", fields)}, {"PLAIN.ANS", "plain"}}));
  dir.Write("locked.zip", MakePack("zip", {{"SECRET.ANS", "hidden art"}}, "password"));
  dir.Write("bad.zip", "no pack");
  // The text contains the signature that marks the end of a ZIP directory, so a reader that looks
  // for it has to tell the real one from this. The pack is sound but holds no art.
  dir.Write("txtonly.zip", MakePack("zip", {{"README.TXT", "PK\x05\x06 no art here"}}));
  std::FILE* out = std::tmpfile();
  FailureReport failures("zarpoq");
  const int code = PrintSauceInfo({dir.Path() + "acid-0796.zip", dir.Path() + "locked.zip/secret.ans", dir.Path() + "bad.zip",
                                   dir.Path() + "txtonly.zip"},
                                  out, failures);
  const std::string shown = WrittenAndClosed(out);
  // A search backwards from position 0 can match only at the very start, so this checks how the
  // output begins.
  EXPECT_EQ(shown.rfind(dir.Path() + "acid-0796.zip/ART.ANS\n  Title:      Inside the Pack\n", 0), 0u) << shown;
  EXPECT_NE(shown.find(dir.Path() + "acid-0796.zip/PLAIN.ANS: no SAUCE record\n"), std::string::npos) << shown;
  // The problems go to the failure report in the order of the arguments, not into the normal
  // output. A pack without art counts as a name that matched nothing.
  EXPECT_EQ(failures.Text(), "zarpoq: " + dir.Path() + "locked.zip/SECRET.ANS: encrypted\nzarpoq: " + dir.Path() +
                                 "bad.zip: damaged pack\nzarpoq: " + dir.Path() + "txtonly.zip: no such file\n");
  // One failure is enough for exit code 1, even though the first pack was printed in full.
  EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace zarpo
