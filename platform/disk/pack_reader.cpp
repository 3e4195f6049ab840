#include "platform/disk/pack_reader.h"

#include <locale.h>

#include <algorithm>
#include <array>

namespace zarpo {

namespace {

constexpr size_t kReadBlockBytes = 64 * 1024;
constexpr int kRetriesAllowed = 16;  // headers the reader asks to try again, before the pack counts as damaged

// Stored names are given as their bytes or, where a format marks them as Unicode, as UTF-8: what
// libarchive turns them into follows the calling thread's character set, so the thread reads packs
// in a UTF-8 one and the rest of the program keeps its own.
class Utf8Names {
 public:
  Utf8Names() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (utf8_ != static_cast<locale_t>(nullptr)) before_ = uselocale(utf8_);
  }
  ~Utf8Names() {
    if (utf8_ == static_cast<locale_t>(nullptr)) return;
    uselocale(before_);
    freelocale(utf8_);
  }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  locale_t utf8_;
  locale_t before_ = static_cast<locale_t>(nullptr);
};

// Every pack format but ZIP, whatever the pack's name: the bytes tell which. A ZIP pack is read by
// its directory; one whose directory is not at its end is damaged (read from its start, it would show
// the members of a pack stored inside it as its own).
void SupportFormats(const ArchiveLibrary& library, struct archive* reader) {
  library.SupportFilterAll(reader);
  library.SupportLha(reader);
  library.SupportRar(reader);
  library.SupportRar5(reader);
  library.Support7zip(reader);
  library.SupportTar(reader);
  library.SupportGnutar(reader);
}

// A ZIP member's stored name as a path in the pack; most names are plain ASCII in the pack's root,
// which are their own path.
std::string ZipMemberPath(const ZipEntry& entry) {
  const std::string_view name = entry.StoredName;
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     std::all_of(name.begin(), name.end(), [](char byte) { return byte != '/' && (byte & 0x80) == 0; });
  if (plain) return std::string(name);
  return MemberPath(entry.Utf8Name ? MemberNameText(name) : Cp437NameText(name));
}

// Whether a header was read (perhaps with a warning, such as a name in another character set); a
// header asked for again too often is damage.
bool IsHeader(int status) { return status == ARCHIVE_OK || status == ARCHIVE_WARN; }

PackCut CutOf(ZipDirectory::Result read) {
  switch (read) {
    case ZipDirectory::Result::Cut:
      return PackCut::Entries;
    case ZipDirectory::Result::Damaged:
      return PackCut::Damaged;
    default:
      return PackCut::None;
  }
}

}  // namespace

PackReader::~PackReader() { EndStream(); }

PackOpenResult PackReader::Prepare() {
  if (!loaded_) loaded_ = library_.Load();
  if (!loaded_) return PackOpenResult::NoLibrary;
  if (!bytes_open_) {
    if (memory_ != nullptr) {
      bytes_.UseMemory(*memory_);
    } else if (!bytes_.OpenFile(path_)) {
      return PackOpenResult::Unopenable;
    }
    bytes_open_ = true;
  }
  if (layout_ == Layout::Unknown) {
    // A pack with a ZIP directory is read by it; any other is read from its start.
    zip_read_ = zip_.Read(bytes_, limits_.Entries);
    layout_ = zip_read_ == ZipDirectory::Result::NoDirectory ? Layout::Stream : Layout::Zip;
  }
  return PackOpenResult::Opened;
}

PackOpenResult PackReader::ReadIndex(PackIndex& index) {
  layout_ = Layout::Unknown;  // read afresh
  EndStream();
  const PackOpenResult prepared = Prepare();
  if (prepared != PackOpenResult::Opened) return prepared;
  if (layout_ == Layout::Stream) return ReadStreamIndex(index);
  return ReadZipIndex(zip_read_, index);
}

PackOpenResult PackReader::ReadZipIndex(ZipDirectory::Result read, PackIndex& index) {
  const size_t count = zip_.Count();
  index.Reserve(count);
  for (size_t number = 0; number < count; ++number) {
    const ZipEntry entry = zip_.Entry(number);
    if (!entry.IsRegular) continue;  // links, devices and the like are no art
    PackMember member;
    member.Path = ZipMemberPath(entry);
    member.IsDirectory = entry.IsDirectory;
    member.Size = entry.IsDirectory ? 0 : entry.Size;
    member.ModifiedSeconds = entry.ModifiedSeconds;
    member.Encrypted = entry.Encrypted;
    member.HeaderNumber = number;
    index.Add(std::move(member));
  }
  const PackCut cut = CutOf(read);
  if (cut != PackCut::None) index.SetCut(cut, cut == PackCut::Entries ? limits_.Entries : count);
  return PackOpenResult::Opened;
}

struct archive* PackReader::StartStream(PackView& view) {
  struct archive* reader = library_.ReadNew();
  if (reader == nullptr) return nullptr;
  SupportFormats(library_, reader);
  view.ShowWhole();
  if (view.Open(library_, reader) != ARCHIVE_OK) {
    library_.ReadFree(reader);
    return nullptr;
  }
  return reader;
}

void PackReader::EndStream() {
  if (stream_ != nullptr) library_.ReadFree(stream_);
  stream_ = nullptr;
  stream_next_ = 0;
  stream_view_.reset();
}

PackOpenResult PackReader::ReadStreamIndex(PackIndex& index) {
  const Utf8Names names;
  PackView view(bytes_);
  struct archive* reader = StartStream(view);
  if (reader == nullptr) return PackOpenResult::Damaged;
  PackOpenResult result = PackOpenResult::Opened;
  struct archive_entry* entry = nullptr;
  size_t header_number = 0;
  int retries = 0;
  uint64_t walked_bytes = 0;
  for (;; ++header_number) {
    int status = library_.NextHeader(reader, &entry);
    // The same header asked for again is still that header, as a member's reading counts them.
    while (status == ARCHIVE_RETRY && ++retries <= kRetriesAllowed) status = library_.NextHeader(reader, &entry);
    if (status == ARCHIVE_EOF) break;
    if (header_number >= limits_.Entries) {  // a header past the bound: there is more
      index.SetCut(PackCut::Entries, limits_.Entries);
      break;
    }
    if (!IsHeader(status)) {
      if (header_number == 0) {
        result = library_.HasEncryptedEntries(reader) > 0 ? PackOpenResult::Encrypted : PackOpenResult::Damaged;
      } else {
        index.SetCut(PackCut::Damaged, header_number);
      }
      break;
    }
    const unsigned type = library_.EntryFiletype(entry);
    if (type != AE_IFREG && type != AE_IFDIR) continue;  // links, devices and the like are no art
    const char* stored = library_.EntryPathname(entry);
    PackMember member;
    member.Path = MemberPath(MemberNameText(stored == nullptr ? "" : stored));
    member.IsDirectory = type == AE_IFDIR;
    member.Size = !member.IsDirectory && library_.EntrySizeIsSet(entry) != 0
                      ? static_cast<uint64_t>(library_.EntrySize(entry))
                      : 0;
    member.ModifiedSeconds = static_cast<int64_t>(library_.EntryMtime(entry));
    member.Encrypted = library_.EntryIsEncrypted(entry) > 0;
    member.HeaderNumber = header_number;
    index.Add(std::move(member));
    if (!WalkPast(reader, entry, walked_bytes)) {
      index.SetCut(PackCut::WalkBytes, limits_.WalkBytes);
      break;
    }
  }
  library_.ReadFree(reader);
  return result;
}

MemberReadResult PackReader::ReadMember(size_t header_number, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const PackOpenResult prepared = Prepare();
  if (prepared != PackOpenResult::Opened) {
    return prepared == PackOpenResult::Encrypted ? MemberReadResult::Encrypted : MemberReadResult::Damaged;
  }
  // The member's name is not read again: no character set is needed (loading one costs more than
  // reading a small member).
  const MemberReadResult result =
      layout_ == Layout::Zip ? ReadZipMember(header_number, bytes) : ReadStreamMember(header_number, bytes);
  if (result != MemberReadResult::Read) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return result;
}

MemberReadResult PackReader::ReadZipMember(size_t entry, std::vector<uint8_t>& bytes) {
  if (entry >= zip_.Count()) return MemberReadResult::Missing;
  if (zip_.Entry(entry).Encrypted) return MemberReadResult::Encrypted;
  PackView view(bytes_);
  zip_.ViewOfMember(entry, view);
  struct archive* reader = library_.ReadNew();
  if (reader == nullptr) return MemberReadResult::Damaged;
  library_.SupportZipSeekable(reader);
  MemberReadResult result = MemberReadResult::Damaged;
  struct archive_entry* header = nullptr;
  if (view.Open(library_, reader) == ARCHIVE_OK && IsHeader(library_.NextHeader(reader, &header))) {
    result = ReadData(reader, header, bytes);
  }
  library_.ReadFree(reader);
  return result;
}

MemberReadResult PackReader::ReadStreamMember(size_t header_number, std::vector<uint8_t>& bytes) {
  // Read on from where the last member was read when it lies ahead; else from the start.
  if (stream_ == nullptr || stream_next_ > header_number) {
    EndStream();
    stream_view_ = std::make_unique<PackView>(bytes_);
    stream_ = StartStream(*stream_view_);
    if (stream_ == nullptr) {
      EndStream();
      return MemberReadResult::Damaged;
    }
  }
  MemberReadResult result = MemberReadResult::Missing;
  struct archive_entry* entry = nullptr;
  int retries = 0;
  uint64_t walked_bytes = 0;
  bool usable = true;  // whether the reader may go on from here
  while (stream_next_ <= header_number) {
    const int status = library_.NextHeader(stream_, &entry);
    if (status == ARCHIVE_RETRY && ++retries <= kRetriesAllowed) continue;
    if (status == ARCHIVE_EOF) {
      usable = false;
      break;
    }
    if (!IsHeader(status)) {
      result = MemberReadResult::Damaged;
      usable = false;
      break;
    }
    if (stream_next_ == header_number) {
      result = ReadData(stream_, entry, bytes);
      usable = result == MemberReadResult::Read || result == MemberReadResult::Encrypted;
    } else if (!WalkPast(stream_, entry, walked_bytes)) {
      result = MemberReadResult::Damaged;
      usable = false;
      break;
    }
    ++stream_next_;
  }
  if (!usable) EndStream();
  return result;
}

// The members of LHA and plain tars are passed by seeking or skipping their stored bytes; a
// compression filter over the whole pack, and the solid blocks of 7z and RAR, are inflated to get
// past a member.
bool PackReader::PassingInflates(struct archive* reader) const {
  const int format = library_.Format(reader) & ARCHIVE_FORMAT_BASE_MASK;
  return format == ARCHIVE_FORMAT_7ZIP || format == ARCHIVE_FORMAT_RAR || format == ARCHIVE_FORMAT_RAR_V5 ||
         library_.FilterCode(reader, 0) != ARCHIVE_FILTER_NONE;
}

bool PackReader::WalkPast(struct archive* reader, struct archive_entry* entry, uint64_t& walked_bytes) {
  if (!PassingInflates(reader) || library_.EntryIsEncrypted(entry) > 0) return true;  // libarchive skips it
  std::array<uint8_t, kReadBlockBytes> block;
  for (;;) {
    const la_ssize_t got = library_.ReadData(reader, block.data(), block.size());
    if (got <= 0) return true;  // its end, or damage that the next header reports
    walked_bytes += static_cast<uint64_t>(got);
    if (walked_bytes > limits_.WalkBytes) return false;
  }
}

MemberReadResult PackReader::ReadData(struct archive* reader, struct archive_entry* entry,
                                      std::vector<uint8_t>& bytes) {
  if (library_.EntryIsEncrypted(entry) > 0) return MemberReadResult::Encrypted;
  const bool size_known = library_.EntrySizeIsSet(entry) != 0;
  const auto declared = static_cast<uint64_t>(size_known ? library_.EntrySize(entry) : 0);
  if (size_known && declared > kMemberLimitBytes) return MemberReadResult::TooLarge;
  // Room for what the header says; a member that goes on past it gets the whole limit at once, so
  // that no doubling ever holds two large copies.
  bytes.reserve(size_known ? static_cast<size_t>(declared) : kMemberLimitBytes);
  std::array<uint8_t, kReadBlockBytes> block;
  for (;;) {
    const la_ssize_t got = library_.ReadData(reader, block.data(), block.size());
    if (got == 0) return MemberReadResult::Read;
    if (got < 0) return MemberReadResult::Damaged;
    const auto count = static_cast<size_t>(got);
    if (bytes.size() + count > kMemberLimitBytes) return MemberReadResult::TooLarge;
    if (bytes.size() + count > bytes.capacity()) bytes.reserve(kMemberLimitBytes);
    bytes.insert(bytes.end(), block.data(), block.data() + count);
  }
}

}  // namespace zarpo
