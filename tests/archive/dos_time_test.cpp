/*
 * Tests the conversions between 100-ns FileTime ticks and packed DOS date and time words. Cases
 * are tick counts from the start of 1980 with the expected words packed by hand: the date holds
 * years since 1980 from bit 9, the month from bit 5 and the day below; the time holds the hour
 * from bit 11, the minute from bit 5 and the seconds halved in the low bits. One conversion
 * truncates to an even second and the other rounds up, and on Windows both directions are also
 * compared with the system's.
 */
#include <gtest/gtest.h>

#include "archive/common/dos_time.h"

#ifdef _WIN32
#include <windows.h>
#endif

using archive::DosDateTime;

namespace {

// Splits a 64-bit tick count into FileTime's low and high halves; ticksOf joins them back.
platform::FileTime fileTime(uint64_t ticks) {
  return platform::FileTime{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
}
uint64_t ticksOf(platform::FileTime t) { return (static_cast<uint64_t>(t.high) << 32) | t.low; }

// 100-ns ticks of a civil date (UTC-free: the local time as written).
constexpr uint64_t kTicks1980 = 119600064000000000ull;  // 1980-01-01 00:00:00
constexpr uint64_t kSecond = 10000000ull;

}  // namespace

// 59.9999999 s truncates to 58 s, stored as 29; day 16130 at 13:45:07 gives year field 44, month
// 2, day 29 and seconds field 3. The rejected case still expects the earliest DOS date and time 0,
// so a failed conversion must leave those fields set.
TEST(DosTime, PacksFieldsAndTruncatesOddSeconds) {
  struct Case {
    uint64_t ticks;
    uint16_t date, time;
    bool ok;
  } cases[] = {
      {kTicks1980, (0 << 9) | (1 << 5) | 1, 0, true},
      {kTicks1980 + 59 * kSecond + 9999999, (0 << 9) | (1 << 5) | 1, (0 << 11) | (0 << 5) | 29, true},
      // 2024-02-29 13:45:07 -> seconds field 3 (6 s)
      {kTicks1980 + (uint64_t(16130) * 86400 + 13 * 3600 + 45 * 60 + 7) * kSecond,
       (44 << 9) | (2 << 5) | 29, (13 << 11) | (45 << 5) | 3, true},
      {kTicks1980 - kSecond, (0 << 9) | (1 << 5) | 1, 0, false},  // 1979: out of range
  };
  for (const Case& c : cases) {
    DosDateTime dos;
    EXPECT_EQ(c.ok, archive::dosFromFileTime(fileTime(c.ticks), &dos)) << c.ticks;
    EXPECT_EQ(c.date, dos.date) << c.ticks;
    EXPECT_EQ(c.time, dos.time) << c.ticks;
  }
}

// Archives store times rounded up, so that an extracted file is never older than its
// source: the carry runs through every field, and the end of DOS time holds.
TEST(DosTime, RoundsUpToTheNextEvenSecond) {
  // kTick is the smallest step past a value and kHalf is half a second; either one, added to an
  // even second, forces the next even second.
  constexpr uint64_t kTick = 1, kHalf = kSecond / 2;
  auto at = [](uint64_t day, unsigned hour, unsigned minute, unsigned second) {
    return kTicks1980 + (day * 86400 + hour * 3600 + minute * 60 + second) * kSecond;
  };
  auto date = [](unsigned year, unsigned month, unsigned day) {
    return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
  };
  auto time = [](unsigned hour, unsigned minute, unsigned second) {
    return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
  };
  // Trace: 12:00:59 plus half a second rounds up to 60 s, which carries into the minute and gives
  // time(12, 1, 0); day 7304 is the last day of 1999, so its last second carries into a new year.
  struct Case {
    uint64_t ticks;
    uint16_t date, time;
    bool ok;
  } cases[] = {
      {at(0, 12, 0, 0), date(1980, 1, 1), time(12, 0, 0), true},  // an even second stays
      {at(0, 12, 0, 0) + kTick, date(1980, 1, 1), time(12, 0, 2), true},
      {at(0, 12, 0, 1), date(1980, 1, 1), time(12, 0, 2), true},
      {at(0, 12, 0, 1) + kHalf, date(1980, 1, 1), time(12, 0, 2), true},
      {at(0, 12, 0, 2) + kHalf, date(1980, 1, 1), time(12, 0, 4), true},
      {at(0, 12, 0, 59) + kHalf, date(1980, 1, 1), time(12, 1, 0), true},
      {at(0, 12, 59, 59) + kTick, date(1980, 1, 1), time(13, 0, 0), true},
      {at(7304, 23, 59, 59) + kHalf, date(2000, 1, 1), time(0, 0, 0), true},  // into a new year
      {at(16129, 23, 59, 59), date(2024, 2, 29), time(0, 0, 0), true},        // into a leap day
      {at(16130, 23, 59, 58) + kTick, date(2024, 3, 1), time(0, 0, 0), true},
      {at(46750, 23, 59, 58), date(2107, 12, 31), time(23, 59, 58), true},
      // Past the end of DOS time the last DOS time is the nearest.
      {at(46750, 23, 59, 58) + kTick, date(2107, 12, 31), time(23, 59, 58), true},
      {at(46750, 23, 59, 59) + kHalf, date(2107, 12, 31), time(23, 59, 58), true},
      {at(46751, 0, 0, 0), date(1980, 1, 1), 0, false},  // 2108: out of range
      {kTicks1980 - kHalf, date(1980, 1, 1), 0, false},  // 1979: out of range
  };
  // A rounded time past the last DOS value, 23:59:58 on day 46750, is clamped to it, while the
  // next whole day is rejected.
  for (const Case& c : cases) {
    DosDateTime dos;
    EXPECT_EQ(c.ok, archive::dosFromFileTimeRoundedUp(fileTime(c.ticks), &dos)) << c.ticks;
    EXPECT_EQ(c.date, dos.date) << c.ticks;
    EXPECT_EQ(c.time, dos.time) << c.ticks;
  }
}

TEST(DosTime, RoundTripsEvenSecondsAndRejectsBadFields) {
  // An even second, so converting to DOS and back must give the very same ticks; the three words
  // checked after it fit their bits but name month 0, the 31st of April and hour 24.
  const uint64_t ticks = kTicks1980 + (uint64_t(16130) * 86400 + 13 * 3600 + 45 * 60 + 6) * kSecond;
  DosDateTime dos;
  ASSERT_TRUE(archive::dosFromFileTime(fileTime(ticks), &dos));
  platform::FileTime back;
  ASSERT_TRUE(archive::fileTimeFromDos(dos, &back));
  EXPECT_EQ(ticks, ticksOf(back));
  EXPECT_FALSE(archive::fileTimeFromDos(DosDateTime{(1 << 9) | (0 << 5) | 1, 0}, &back));   // month 0
  EXPECT_FALSE(archive::fileTimeFromDos(DosDateTime{(1 << 9) | (4 << 5) | 31, 0}, &back));  // April 31
  EXPECT_FALSE(archive::fileTimeFromDos(DosDateTime{(1 << 9) | (1 << 5) | 1, 24 << 11}, &back));
}

#ifdef _WIN32
TEST(DosTime, AgreesWithTheSystemConversions) {
  // Each tick count goes through both the system's conversions and archive's, and the DOS words
  // and the ticks back must match.
  for (uint64_t ticks : {kTicks1980, kTicks1980 + 12345678901234ull, 132000000000000000ull + 7 * kSecond}) {
    FILETIME ft = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    WORD date, time;
    ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
    DosDateTime dos;
    ASSERT_TRUE(archive::dosFromFileTime(fileTime(ticks), &dos));
    EXPECT_EQ(date, dos.date);
    EXPECT_EQ(time, dos.time);
    FILETIME back;
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
    platform::FileTime ours;
    archive::fileTimeFromDos(dos, &ours);
    EXPECT_EQ(back.dwLowDateTime, ours.low);
    EXPECT_EQ(back.dwHighDateTime, ours.high);
  }
}
#endif
