/*
 * Converts between seconds since 1970 and the packed DOS form, going through local time one way
 * and only splitting bit fields the other way.
 */
#include "platform/disk/dos_time.h"

#include <ctime>

namespace zarpo {

uint32_t PackDosTime(int64_t seconds_since_1970) {
  const std::time_t seconds = static_cast<std::time_t>(seconds_since_1970);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return (1u << 21) | (1u << 16);  // 1980-01-01
  const int year = local.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);
  if (year > 2107) {
    return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
  }
  // 2024-03-05 14:30:11 gives the fields 44, 3, 5, 14, 30 and 5; the odd second is lost, so it
  // unpacks as 14:30:10.
  return (static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(local.tm_mon + 1) << 21) |
         (static_cast<uint32_t>(local.tm_mday) << 16) | (static_cast<uint32_t>(local.tm_hour) << 11) |
         (static_cast<uint32_t>(local.tm_min) << 5) | static_cast<uint32_t>(local.tm_sec / 2);
}

DosDateTime UnpackDosTime(uint32_t packed) {
  DosDateTime when;
  // No field is checked: a packed 0 comes back as month 0, day 0 of 1980.
  when.Year = 1980 + static_cast<int>(packed >> 25);
  when.Month = static_cast<int>((packed >> 21) & 15);
  when.Day = static_cast<int>((packed >> 16) & 31);
  when.Hour = static_cast<int>((packed >> 11) & 31);
  when.Minute = static_cast<int>((packed >> 5) & 63);
  when.Second = static_cast<int>(packed & 31) * 2;
  return when;
}

}  // namespace zarpo
