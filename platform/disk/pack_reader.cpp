#include "platform/disk/pack_reader.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <array>
#include <cstring>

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

void SupportFormat(const ArchiveLibrary& library, struct archive* reader, PackFormat format) {
  switch (format) {
    case PackFormat::Zip:
      library.SupportZip(reader);
      // Names without the Unicode flag are the PC's code page.
      library.SetOptions(reader, "zip:hdrcharset=CP437");
      break;
    case PackFormat::Lha:
      library.SupportLha(reader);
      break;
    case PackFormat::Rar:
      library.SupportRar(reader);
      library.SupportRar5(reader);
      break;
    case PackFormat::SevenZip:
      library.Support7zip(reader);
      break;
    case PackFormat::Tar:
    case PackFormat::None:
      library.SupportTar(reader);
      library.SupportGnutar(reader);
      break;
  }
}

}  // namespace

struct archive* PackReader::Start(PackOpenResult& result, int& descriptor) {
  descriptor = -1;
  if (!loaded_) loaded_ = library_.Load();
  if (!loaded_) {
    result = PackOpenResult::NoLibrary;
    return nullptr;
  }
  if (bytes_ == nullptr) {
    descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
      result = PackOpenResult::Unopenable;
      return nullptr;
    }
  }
  struct archive* reader = library_.ReadNew();
  if (reader == nullptr) {
    Finish(nullptr, descriptor);
    result = PackOpenResult::Unopenable;
    return nullptr;
  }
  library_.SupportFilterAll(reader);
  SupportFormat(library_, reader, format_);
  const int opened = bytes_ == nullptr
                         ? library_.OpenFd(reader, descriptor, kReadBlockBytes)
                         : library_.OpenMemory(reader, bytes_->data(), bytes_->size());
  if (opened != ARCHIVE_OK) {
    Finish(reader, descriptor);
    result = PackOpenResult::Damaged;
    return nullptr;
  }
  result = PackOpenResult::Opened;
  return reader;
}

void PackReader::Finish(struct archive* reader, int descriptor) {
  if (reader != nullptr) library_.ReadFree(reader);
  if (descriptor >= 0) close(descriptor);
}

PackOpenResult PackReader::ReadIndex(PackIndex& index) {
  const Utf8Names names;
  PackOpenResult result;
  int descriptor;
  struct archive* reader = Start(result, descriptor);
  if (reader == nullptr) return result;
  struct archive_entry* entry = nullptr;
  size_t header_number = 0;
  int retries = 0;
  uint64_t walked_bytes = 0;
  for (;; ++header_number) {
    if (header_number >= limits_.Entries) {
      index.SetDamaged();
      break;
    }
    const int status = library_.NextHeader(reader, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status == ARCHIVE_RETRY && ++retries <= kRetriesAllowed) continue;
    if (status < ARCHIVE_WARN) {
      if (header_number == 0) result = PackOpenResult::Damaged;
      index.SetDamaged();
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
      index.SetDamaged();
      break;
    }
  }
  Finish(reader, descriptor);
  return result;
}

MemberReadResult PackReader::ReadMember(size_t header_number, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const Utf8Names names;
  PackOpenResult opened;
  int descriptor;
  struct archive* reader = Start(opened, descriptor);
  if (reader == nullptr) return opened == PackOpenResult::Damaged ? MemberReadResult::Damaged : MemberReadResult::Missing;
  MemberReadResult result = MemberReadResult::Missing;
  struct archive_entry* entry = nullptr;
  size_t number = 0;
  int retries = 0;
  uint64_t walked_bytes = 0;
  while (number <= header_number) {
    const int status = library_.NextHeader(reader, &entry);
    if (status == ARCHIVE_RETRY && ++retries <= kRetriesAllowed) continue;
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) {
      result = MemberReadResult::Damaged;
      break;
    }
    if (number == header_number) {
      result = ReadData(reader, entry, bytes);
    } else if (!WalkPast(reader, entry, walked_bytes)) {
      result = MemberReadResult::Damaged;
      break;
    }
    ++number;
  }
  Finish(reader, descriptor);
  if (result != MemberReadResult::Read) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return result;
}

// ZIP members, and those of LHA and plain tars, are passed by seeking or skipping their stored
// bytes; a compression filter over the whole pack, and the solid blocks of 7z and RAR, are inflated
// to get past a member.
bool PackReader::PassingInflates(struct archive* reader) const {
  return format_ == PackFormat::SevenZip || format_ == PackFormat::Rar ||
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
