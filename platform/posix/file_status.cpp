#include "platform/posix/file_status.h"

#include <stdlib.h>

#include <string>

namespace platform {
namespace posix {

namespace {
// 100-nanosecond units from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpoch = 116444736000000000LL;
constexpr int64_t kPerSecond = 10000000;

uint64_t valueOf(FileTime time) { return (static_cast<uint64_t>(time.high) << 32) | time.low; }
FileTime fileTimeFrom(uint64_t value) {
  return FileTime{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

// The current offset of local time from UTC, in seconds. Worked out again when the
// second or TZ changes: tzset reads the zone file each time, and a build asks for every
// file it packs.
int64_t currentBias() {
  thread_local time_t cachedAt = -1;
  thread_local std::string cachedZone;
  thread_local int64_t cachedBias = 0;
  time_t now = time(nullptr);
  const char* zone = getenv("TZ");
  if (now == cachedAt && cachedZone == (zone ? zone : "\x01")) return cachedBias;
  struct tm local;
  tzset();  // localtime_r need not read TZ again; a changed TZ counts at once
  cachedBias = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
  cachedAt = now;
  cachedZone = zone ? zone : "\x01";  // unset differs from every value
  return cachedBias;
}

FileTime shifted(FileTime time, int64_t seconds) {
  int64_t delta = seconds * kPerSecond;
  uint64_t value = valueOf(time);
  if (delta < 0 && value < static_cast<uint64_t>(-delta)) return fileTimeFrom(0);
  return fileTimeFrom(value + static_cast<uint64_t>(delta));
}
}  // namespace

uint32_t attributesOf(const struct stat& status, const std::string& name) {
  uint32_t attributes = S_ISDIR(status.st_mode) ? kAttrDirectory : kAttrArchive;
  if (isReadOnly(status)) attributes |= kAttrReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= kAttrHidden;
  return attributes;
}

bool isReadOnly(const struct stat& status) { return !(status.st_mode & S_IWUSR); }

FileTime fileTimeOf(const struct timespec& time) {
  int64_t value = static_cast<int64_t>(time.tv_sec) * kPerSecond + time.tv_nsec / 100 + kUnixEpoch;
  return fileTimeFrom(value < 0 ? 0 : static_cast<uint64_t>(value));
}

struct timespec timespecOf(FileTime time) {
  int64_t value = static_cast<int64_t>(valueOf(time) & 0x7FFFFFFFFFFFFFFFULL) - kUnixEpoch;
  int64_t seconds = value / kPerSecond, rest = value % kPerSecond;
  if (rest < 0) seconds -= 1, rest += kPerSecond;
  struct timespec result;
  result.tv_sec = static_cast<time_t>(seconds);
  result.tv_nsec = static_cast<long>(rest * 100);
  return result;
}

}  // namespace posix

FileTime toLocalFileTime(FileTime utc) { return posix::shifted(utc, posix::currentBias()); }
FileTime toUtcFileTime(FileTime local) { return posix::shifted(local, -posix::currentBias()); }

FileTime currentFileTime() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return posix::fileTimeOf(now);
}

}  // namespace platform
