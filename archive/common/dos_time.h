// MS-DOS date and time, as ZIP entries carry them: local time, two-second resolution.
// The conversions are those of FileTimeToDosDateTime and DosDateTimeToFileTime.
#pragma once
#include <stdint.h>

#include "platform/platform.h"

namespace archive {

// A DOS date and time packed as date << 16 | time:
//   date: (year - 1980) << 9 | month << 5 | day;  time: hour << 11 | minute << 5 | second / 2.
struct DosDateTime {
  uint16_t date;
  uint16_t time;
};

// From a local FILETIME. Seconds are truncated to even. False (and 1980-01-01 00:00)
// when the year is outside 1980..2107, which DOS time cannot hold.
bool dosFromFileTime(platform::FileTime local, DosDateTime* out);
// The same, rounded up to the next even second (a time on an even second with no
// fraction stays), as archives store times: a file extracted from the archive is then
// never older than the file it was made from. A time in the last two seconds of 2107,
// which would round past the end of DOS time, gets the last DOS time.
bool dosFromFileTimeRoundedUp(platform::FileTime local, DosDateTime* out);
// To a local FILETIME. False when a field is out of range (month 0, day 31 in April...);
// the result is then the nearest valid reading as Windows gives it: out is still set.
bool fileTimeFromDos(DosDateTime dos, platform::FileTime* local);

}  // namespace archive
