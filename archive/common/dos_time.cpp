/*
 * Converts between local FILETIME ticks and packed DOS date and time by way of a day count from
 * 1970, with the civil-calendar routines working in both directions. Years outside the DOS range
 * give a fixed fallback and false. The rounded-up form reuses the truncating one, and the reverse
 * conversion clamps each field after judging its validity.
 */
#include "archive/common/dos_time.h"

namespace archive {
namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerDay = 86400 * kTicksPerSecond;
constexpr int32_t kDaysFrom1601To1970 = 134774;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian). Any file time
// is fewer than 2^25 days from 1601, so days and years fit 32 bits: 32-bit arithmetic
// keeps the 64-bit division helpers out of the programs.
int32_t daysFromCivil(int32_t y, unsigned m, unsigned d) {
  // Years are counted from March so that the leap day falls at a year's end: January and February
  // belong to the year before.
  y -= m <= 2;
  const int32_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 day 0.
  return era * 146097 + static_cast<int32_t>(doe) - 719468;
}

void civilFromDays(int32_t z, int32_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int32_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int32_t>(yoe) + era * 400 + (*m <= 2);
}

unsigned daysInMonth(int32_t y, unsigned m) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace

bool dosFromFileTime(platform::FileTime local, DosDateTime* out) {
  const uint64_t ticks = (static_cast<uint64_t>(local.high) << 32) | local.low;
  const uint32_t daysFrom1601 = static_cast<uint32_t>(ticks / kTicksPerDay);
  const int32_t days = static_cast<int32_t>(daysFrom1601) - kDaysFrom1601To1970;
  const unsigned secondOfDay = static_cast<unsigned>((ticks - daysFrom1601 * kTicksPerDay) / kTicksPerSecond);
  int32_t year;
  unsigned month, day;
  civilFromDays(days, &year, &month, &day);
  if (year < 1980 || year > 2107) {
    *out = DosDateTime{(0 << 9) | (1 << 5) | 1, 0};
    return false;
  }
  // For example, 2024-03-15 packs as 44 << 9 | 3 << 5 | 15.
  out->date = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  // Seconds are halved: 13:45:31 packs as 13 << 11 | 45 << 5 | 15.
  out->time = static_cast<uint16_t>(((secondOfDay / 3600) << 11) | ((secondOfDay / 60 % 60) << 5) |
                                    (secondOfDay % 60 / 2));
  return true;
}

bool dosFromFileTimeRoundedUp(platform::FileTime local, DosDateTime* out) {
  constexpr uint64_t kStep = 2 * kTicksPerSecond;
  const uint64_t ticks = (static_cast<uint64_t>(local.high) << 32) | local.low;
  // The unrounded time decides the range check, so a failure here still sets the 1980 fallback.
  if (!dosFromFileTime(local, out)) return false;
  // With a step of 20,000,000 ticks, 2.5 s adds 1.5 s and becomes 4 s; an exact multiple adds
  // nothing.
  const uint64_t rounded = ticks + (kStep - ticks % kStep) % kStep;
  const platform::FileTime up{static_cast<uint32_t>(rounded), static_cast<uint32_t>(rounded >> 32)};
  // Only rounding past the end of 2107 can fail here; that time is pinned to 2107-12-31 23:59:58.
  if (!dosFromFileTime(up, out)) *out = DosDateTime{(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
  return true;
}

bool fileTimeFromDos(DosDateTime dos, platform::FileTime* local) {
  const int32_t year = 1980 + (dos.date >> 9);
  unsigned month = (dos.date >> 5) & 15;
  unsigned day = dos.date & 31;
  unsigned hour = dos.time >> 11;
  unsigned minute = (dos.time >> 5) & 63;
  unsigned second = (dos.time & 31) * 2;
  // Validity is judged before clamping; the month passed to daysInMonth is clamped so that kDays
  // is never indexed out of range.
  const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month < 1 ? 1 : month > 12 ? 12 : month) &&
                     hour < 24 && minute < 60 && second < 60;
  // Out-of-range fields are clamped rather than carried into the next unit.
  month = month < 1 ? 1 : month > 12 ? 12 : month;
  day = day < 1 ? 1 : day > daysInMonth(year, month) ? daysInMonth(year, month) : day;
  hour = hour > 23 ? 23 : hour;
  minute = minute > 59 ? 59 : minute;
  // A seconds field can reach 31, that is 62 s, which clamps to 58, the last even second.
  second = second > 59 ? 58 : second;
  const uint32_t days = static_cast<uint32_t>(daysFromCivil(year, month, day) + kDaysFrom1601To1970);
  const uint64_t ticks = days * kTicksPerDay + (hour * 3600 + minute * 60 + second) * kTicksPerSecond;
  local->low = static_cast<uint32_t>(ticks);
  local->high = static_cast<uint32_t>(ticks >> 32);
  return valid;
}

}  // namespace archive
