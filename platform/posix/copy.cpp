// fileCopy on Linux, as CopyFileA behaves: the bytes, the permissions (Windows
// copies the attributes) and the modification time; no partial target is left.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/errors.h"
#include "platform/posix/file_status.h"
#include "platform/posix/resolve.h"

namespace platform {

namespace {

int copyBytes(int from, int to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return posix::fromErrno(errno);
    if (got == 0) return kOk;
    for (ssize_t done = 0; done < got;) {
      ssize_t n = write(to, buffer.data() + done, static_cast<size_t>(got - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return posix::fromErrno(errno);
      if (n == 0) return kErrDiskFull;
      done += n;
    }
  }
}

// Copies the open source into the open target and gives it the source's times
// and permissions.
int copyInto(int from, const struct stat& source, int to) {
  if (int result = copyBytes(from, to)) return result;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = source.st_mtim;
  if (futimens(to, times) != 0) return posix::fromErrno(errno);
  if (fchmod(to, source.st_mode & 0777) != 0) return posix::fromErrno(errno);
  return kOk;
}

}  // namespace

int fileCopy(const char* from, const char* to, bool failIfExists) {
  std::string source, target;
  if (int result = posix::linuxPathOf(from, &source)) return result;
  if (int result = posix::linuxPathOf(to, &target)) return result;

  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return posix::fromErrno(errno);
  struct stat sourceStatus, targetStatus;
  int result = kOk;
  if (fstat(in, &sourceStatus) != 0) {
    result = posix::fromErrno(errno);
  } else if (S_ISDIR(sourceStatus.st_mode)) {
    result = kErrAccess;
  } else if (stat(target.c_str(), &targetStatus) == 0) {
    // Truncating the target would destroy the source when both are one file.
    if (targetStatus.st_dev == sourceStatus.st_dev && targetStatus.st_ino == sourceStatus.st_ino)
      result = kErrSharing;
    else if (failIfExists)
      result = kErrExists;
    else if (S_ISDIR(targetStatus.st_mode) || (S_ISREG(targetStatus.st_mode) && posix::isReadOnly(targetStatus)))
      result = kErrAccess;
  }
  if (result != kOk) {
    close(in);
    return result;
  }

  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
  int out = open(target.c_str(), flags, 0600);
  if (out < 0) {
    result = posix::fromErrno(errno);
    close(in);
    return result;
  }
  result = copyInto(in, sourceStatus, out);
  close(in);
  if (close(out) != 0 && result == kOk && errno != EINTR) result = posix::fromErrno(errno);
  if (result != kOk) unlink(target.c_str());
  return result;
}

}  // namespace platform
