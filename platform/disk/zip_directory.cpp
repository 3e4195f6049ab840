#include "platform/disk/zip_directory.h"

#include <algorithm>
#include <ctime>

namespace zarpo {

namespace {

constexpr size_t kEndRecordBytes = 22;
constexpr size_t kLongestComment = 65535;
constexpr size_t kLocatorBytes = 20;
constexpr size_t kEnd64Bytes = 56;
constexpr size_t kEntryBytes = 46;
constexpr uint64_t kLargestDirectoryBytes = 512ull * 1024 * 1024;
constexpr uint32_t kSaturated32 = 0xFFFFFFFF;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16; }
uint64_t Le64(const uint8_t* p) { return Le32(p) | static_cast<uint64_t>(Le32(p + 4)) << 32; }

void Put16(std::string& out, uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint64_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, (value >> 16) & 0xFFFF);
}
void Put64(std::string& out, uint64_t value) {
  Put32(out, value & kSaturated32);
  Put32(out, value >> 32);
}

bool SignatureAt(const uint8_t* p, uint8_t third, uint8_t fourth) {
  return p[0] == 'P' && p[1] == 'K' && p[2] == third && p[3] == fourth;
}

// Whether the bytes from at on are the pack's end: none, or the padding of a transfer in blocks
// (XMODEM's Ctrl-Z or zeros, less than a block of 1 KiB). A tar ends in at least that many zeros.
bool EndsThePack(const std::vector<uint8_t>& tail, size_t at) {
  constexpr size_t kLongestPadding = 1023;
  if (at > tail.size() || tail.size() - at > kLongestPadding) return false;
  return std::all_of(tail.begin() + static_cast<std::ptrdiff_t>(at), tail.end(),
                     [](uint8_t byte) { return byte == 0x1A || byte == 0; });
}

}  // namespace

// The DOS date and time of an entry, in local time as the pack's maker wrote it. The hours are turned
// into seconds once each: the C library looks at the time zone's file again at every turning.
int64_t ZipDirectory::DosSeconds(uint16_t date, uint16_t time) {
  const uint32_t hour_key = static_cast<uint32_t>(date) << 5 | (time >> 11);
  auto found = hours_.find(hour_key);
  if (found == hours_.end()) {
    std::tm parts{};
    parts.tm_year = (date >> 9) + 80;
    parts.tm_mon = ((date >> 5) & 15) - 1;
    parts.tm_mday = date & 31;
    parts.tm_hour = time >> 11;
    parts.tm_isdst = -1;
    found = hours_.emplace(hour_key, static_cast<int64_t>(std::mktime(&parts))).first;
  }
  return found->second + ((time >> 5) & 63) * 60 + (time & 31) * 2;
}

namespace {

// The kind of entry: a name that ends in "/" is a directory; else what the attributes of the system
// that made it say (Unix modes, or the DOS directory bit).
void TakeKind(ZipEntry& entry, uint8_t system, uint32_t external) {
  if (!entry.StoredName.empty() && entry.StoredName.back() == '/') {
    entry.IsDirectory = true;
    return;
  }
  constexpr uint8_t kUnix = 3;
  if (system == kUnix) {
    const uint32_t type = (external >> 16) & 0170000;
    entry.IsDirectory = type == 0040000;
    entry.IsRegular = type == 0100000 || type == 0;
    return;
  }
  constexpr uint8_t kDos = 0, kNtfs = 11, kVfat = 14;
  if (system == kDos || system == kNtfs || system == kVfat) entry.IsDirectory = (external & 0x10) != 0;
}

}  // namespace

ZipDirectory::Result ZipDirectory::Read(const PackBytes& bytes, size_t limit) {
  starts_.clear();
  directory_.clear();
  if (!FindEnd(bytes)) return Result::NoDirectory;
  directory_.resize(static_cast<size_t>(std::min(directory_size_, kLargestDirectoryBytes)));
  if (!bytes.ReadAt(directory_position_, directory_.size(), directory_.data())) return Result::NoDirectory;
  starts_.reserve(static_cast<size_t>(std::min<uint64_t>({declared_entries_, limit, directory_.size() / kEntryBytes})) + 1);
  size_t at = 0;
  Result result = Result::Read;
  while (at < directory_.size()) {
    if (starts_.size() >= limit) {
      result = Result::Cut;
      break;
    }
    const size_t start = at;
    if (!PassEntry(at)) {
      result = starts_.empty() ? Result::NoDirectory : Result::Damaged;
      break;
    }
    starts_.push_back(static_cast<uint32_t>(start));
  }
  if (result == Result::Read && starts_.size() < declared_entries_) result = Result::Damaged;
  return result;
}

// The end record is the one in the pack's tail that, with its comment, ends the pack; a ZIP64 locator just before it
// points to the record with the large counts. The directory ends where the record that describes it
// begins, so that a stub before the pack moves the directory and its offsets alike.
bool ZipDirectory::FindEnd(const PackBytes& bytes) {
  const uint64_t size = bytes.Size();
  if (size < kEndRecordBytes) return false;
  const size_t tail_bytes = static_cast<size_t>(std::min<uint64_t>(size, kEndRecordBytes + kLongestComment + kLocatorBytes));
  std::vector<uint8_t> tail(tail_bytes);
  const uint64_t tail_start = size - tail_bytes;
  if (!bytes.ReadAt(tail_start, tail_bytes, tail.data())) return false;
  for (size_t at = tail_bytes - kEndRecordBytes + 1; at-- > 0;) {
    const uint8_t* end = tail.data() + at;
    // The record and its comment end the pack: one further inside is that of a pack stored in it.
    if (!SignatureAt(end, 5, 6) || !EndsThePack(tail, at + kEndRecordBytes + Le16(end + 20))) continue;
    if (Le16(end + 4) != 0 || Le16(end + 6) != 0) return false;  // a pack of several volumes
    declared_entries_ = Le16(end + 10);
    uint64_t directory_size = Le32(end + 12);
    directory_offset_ = Le32(end + 16);
    uint64_t directory_end = tail_start + at;
    if (at >= kLocatorBytes && SignatureAt(end - kLocatorBytes, 6, 7)) {
      const uint64_t record = Le64(end - kLocatorBytes + 8);
      uint8_t end64[kEnd64Bytes];
      if (!bytes.ReadAt(record, kEnd64Bytes, end64) || !SignatureAt(end64, 6, 6)) return false;
      declared_entries_ = Le64(end64 + 32);
      directory_size = Le64(end64 + 40);
      directory_offset_ = Le64(end64 + 48);
      directory_end = record;
    }
    if (directory_size > directory_end || directory_end - directory_size < directory_offset_) return false;
    directory_position_ = directory_end - directory_size;
    directory_size_ = directory_size;
    return true;
  }
  return false;
}

bool ZipDirectory::PassEntry(size_t& at) const {
  const size_t left = directory_.size() - at;
  const uint8_t* p = directory_.data() + at;
  if (left < kEntryBytes || !SignatureAt(p, 1, 2)) return false;
  const size_t length = kEntryBytes + Le16(p + 28) + Le16(p + 30) + Le16(p + 32);
  if (length > left) return false;
  at += length;
  return true;
}

ZipEntry ZipDirectory::Entry(size_t number) {
  const uint8_t* p = directory_.data() + starts_[number];
  const size_t name_bytes = Le16(p + 28), extra_bytes = Le16(p + 30);
  ZipEntry entry;
  const uint16_t flags = Le16(p + 8);
  const uint16_t method = Le16(p + 10);
  entry.StoredName = std::string_view(reinterpret_cast<const char*>(p + kEntryBytes), name_bytes);
  entry.Utf8Name = (flags & 0x800) != 0;
  entry.Encrypted = (flags & 1) != 0 || method == 99;  // traditional, strong or AES encryption
  entry.Size = Le32(p + 24);
  entry.ModifiedSeconds = DosSeconds(Le16(p + 14), Le16(p + 12));
  TakeKind(entry, static_cast<uint8_t>(p[5]), Le32(p + 38));
  // Extra fields: the ZIP64 sizes, and a Unix time that stands for the DOS one.
  const uint8_t* extra = p + kEntryBytes + name_bytes;
  for (size_t field = 0; field + 4 <= extra_bytes;) {
    const uint16_t id = Le16(extra + field);
    const size_t field_bytes = Le16(extra + field + 2);
    const uint8_t* data = extra + field + 4;
    if (field + 4 + field_bytes > extra_bytes) break;
    if (id == 0x0001 && entry.Size == kSaturated32 && field_bytes >= 8) entry.Size = Le64(data);
    if (id == 0x5455 && field_bytes >= 5 && (data[0] & 1) != 0) {
      entry.ModifiedSeconds = static_cast<int32_t>(Le32(data + 1));
    }
    field += 4 + field_bytes;
  }
  return entry;
}

void ZipDirectory::ViewOfMember(size_t entry, PackView& view) const {
  const uint32_t start = starts_[entry];
  size_t end_of_entry = start;
  PassEntry(end_of_entry);
  const uint64_t length = end_of_entry - start;
  view.AddRange(0, directory_position_);
  view.AddBytes(std::string(reinterpret_cast<const char*>(directory_.data() + start), length));
  const uint64_t end_position = directory_position_ + length;
  std::string end;
  const bool large = directory_offset_ >= kSaturated32 || end_position >= kSaturated32;
  if (large) {
    end += "PK\x06\x06";
    Put64(end, kEnd64Bytes - 12);
    Put16(end, 45);
    Put16(end, 45);
    Put32(end, 0);
    Put32(end, 0);
    Put64(end, 1);
    Put64(end, 1);
    Put64(end, length);
    Put64(end, directory_position_);  // the large record's offsets are taken as they are
    end += "PK\x06\x07";
    Put32(end, 0);
    Put64(end, end_position);
    Put32(end, 1);
  }
  end += "PK\x05\x06";
  Put16(end, large ? 0xFFFF : 0);  // a large pack's small record is not read
  Put16(end, large ? 0xFFFF : 0);
  Put16(end, 1);
  Put16(end, 1);
  Put32(end, large ? kSaturated32 : length);
  Put32(end, large ? kSaturated32 : directory_offset_);
  Put16(end, 0);
  view.AddBytes(std::move(end));
}

}  // namespace zarpo
