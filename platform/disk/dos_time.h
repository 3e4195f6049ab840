#pragma once
// DOS packed dates and times: bits 25-31 year - 1980, 21-24 month, 16-20 day, 11-15 hour, 5-10
// minute, 0-4 seconds / 2. Shown in local time; years run from 1980 to 2107 and are clamped there.

#include <cstdint>

namespace zarpo {

struct DosDateTime {
  int Year = 1980, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

uint32_t PackDosTime(int64_t seconds_since_1970);
DosDateTime UnpackDosTime(uint32_t packed);

}  // namespace zarpo
