// FILETIMEs: set and read back, and local time with the current bias.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/platform.h"
#include "tests/support/temp_directory.h"

namespace {

using veld_test::TempDirectory;
using veld_test::writeFile;

// Joins the two 32-bit halves as high << 32 | low; fileTime below splits a value back into low and
// high.
uint64_t valueOf(platform::FileTime time) { return (static_cast<uint64_t>(time.high) << 32) | time.low; }
platform::FileTime fileTime(uint64_t value) {
  return platform::FileTime{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

// FILETIMEs count 100 ns units, so one second is 10^7.
const uint64_t kSecond = 10000000;
// 1970-01-01 and 2000-01-01 UTC.
const uint64_t kUnixEpoch = 116444736000000000ULL;
const uint64_t kYear2000 = 125911584000000000ULL;
// 2021-03-04 05:06:07.1234567 UTC, in 100 ns units since 1601.
const uint64_t kMarch2021 = 132593079671234567ULL;
// 2021-07-04 00:00:00 UTC.
const uint64_t kJuly2021 = 132698304000000000ULL;

TEST(PlatformTime, SetTimesReadBackExactly) {
  TempDirectory dir;
  std::string path = dir.path("t.txt");
  ASSERT_TRUE(writeFile(path, "t"));
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file));
  // The access time is set one second before the write time so the two cannot be mistaken.
  // kUnixEpoch comes last, so it is the value expected after the null call below.
  for (uint64_t value : {kMarch2021, kJuly2021, kUnixEpoch}) {
    platform::FileTime written = fileTime(value), access = fileTime(value - kSecond), back = {0, 0};
    ASSERT_EQ(0, platform::fileSetTimes(file, nullptr, &access, &written));
    ASSERT_EQ(0, platform::fileLastWriteTime(file, &back));
    // The value is read back exactly to the 100 ns unit, both through the handle and through the
    // path.
    EXPECT_EQ(value, valueOf(back));
    ASSERT_EQ(0, platform::fileInfo(path.c_str(), nullptr, &back, nullptr));
    EXPECT_EQ(value, valueOf(back));
  }
  // Null times are left alone.
  ASSERT_EQ(0, platform::fileSetTimes(file, nullptr, nullptr, nullptr));
  platform::FileTime back;
  ASSERT_EQ(0, platform::fileLastWriteTime(file, &back));
  EXPECT_EQ(kUnixEpoch, valueOf(back));
  ASSERT_EQ(0, platform::fileClose(file));

  // A handle opened for reading may not change times, on either system.
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file));
  platform::FileTime written = fileTime(kMarch2021);
  // A kOpenRead handle is refused with kErrAccess.
  EXPECT_EQ(platform::kErrAccess, platform::fileSetTimes(file, nullptr, nullptr, &written));
  ASSERT_EQ(0, platform::fileClose(file));
}

TEST(PlatformTime, LocalAndUtcInvertEachOther) {
  for (uint64_t value : {kMarch2021, kJuly2021, kYear2000}) {
    platform::FileTime utc = fileTime(value);
    platform::FileTime local = platform::toLocalFileTime(utc);
    // Converting to local time and back must return the exact starting value. On Windows the local
    // value must also equal the system's own conversion.
    EXPECT_EQ(value, valueOf(platform::toUtcFileTime(local)));
#ifdef _WIN32
    FILETIME in = {utc.low, utc.high}, out;
    ASSERT_TRUE(FileTimeToLocalFileTime(&in, &out));
    EXPECT_EQ(out.dwLowDateTime, local.low);
    EXPECT_EQ(out.dwHighDateTime, local.high);
#endif
  }
}

TEST(PlatformTime, CurrentFileTimeIsNow) {
  uint64_t now = valueOf(platform::currentFileTime());
  // time() seconds are scaled to 100 ns and moved onto the FILETIME epoch. The difference is taken
  // without unsigned underflow and must be under 5 seconds in either direction.
  uint64_t expected = static_cast<uint64_t>(time(nullptr)) * kSecond + kUnixEpoch;
  EXPECT_LT(now > expected ? now - expected : expected - now, 5 * kSecond);
}

#ifndef _WIN32
class ScopedTimeZone {
 public:
  // TZ is set without a tzset call; only the destructor calls tzset after restoring.
  explicit ScopedTimeZone(const char* zone) {
    const char* old = getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
  }
  ~ScopedTimeZone() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    // Applies the restored TZ so later code in the process sees the original zone.
    tzset();
  }

 private:
  bool had_;
  std::string old_;
};

TEST(PlatformTime, LinuxBiasIsTheZonesOffsetNow) {
  struct Case {
    const char* zone;
    int64_t biasMinutes;
  } cases[] = {{"UTC0", 0}, {"<+0530>-5:30", 330}, {"EST5", -300}, {"<-0930>9:30", -570}};
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    for (uint64_t value : {kMarch2021, kJuly2021}) {
      // shift is local minus UTC. For EST5 it must be -300 * 60 * 10^7.
      int64_t shift = static_cast<int64_t>(valueOf(platform::toLocalFileTime(fileTime(value))) - value);
      EXPECT_EQ(c.biasMinutes * 60 * static_cast<int64_t>(kSecond), shift) << c.zone;
    }
  }
}

TEST(PlatformTime, LinuxUsesTodaysBiasForEveryDateAsWindowsDoes) {
  // Central Europe: +1 in winter, +2 in summer. Both dates get the bias of today.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  time_t now = time(nullptr);
  struct tm local;
  // tzset runs before localtime_r so tm_gmtoff reflects the zone just set. That offset is scaled
  // to 100 ns units.
  tzset();
  localtime_r(&now, &local);
  int64_t today = local.tm_gmtoff * static_cast<int64_t>(kSecond);
  // Both the March date and the July date must get today's offset, whatever daylight rule applied
  // on those dates.
  for (uint64_t value : {kMarch2021, kJuly2021})
    EXPECT_EQ(today, static_cast<int64_t>(valueOf(platform::toLocalFileTime(fileTime(value))) - value));
}
#endif

}  // namespace
