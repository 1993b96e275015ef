// Open files on Linux: a descriptor and whether it may write. Sharing is not
// enforced; Linux has no equivalent to refuse another process.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

#include "platform/fault_points.h"
#include "platform/platform.h"
#include "platform/posix/errors.h"
#include "platform/posix/file_status.h"
#include "platform/posix/resolve.h"

namespace platform {

// fd is owned by the handle and closed only by fileClose. readable is false only for kOpenWrite
// and writable is false only for kOpenRead; the read, write and time calls check these flags
// before touching fd.
struct File {
  int fd;
  bool readable;
  bool writable;
};

namespace {

// kOpenWrite leaves out O_TRUNC so that fileOpen can refuse a read-only file before its contents
// are lost. A mode outside the four cases gives -1, which fileOpen rejects as invalid.
int openFlags(OpenMode mode) {
  switch (mode) {
    case kOpenRead: return O_RDONLY;
    case kOpenWrite: return O_WRONLY | O_CREAT;  // truncated once known writable
    case kOpenReadWrite: return O_RDWR;
    case kOpenCreateNew: return O_RDWR | O_CREAT | O_EXCL;
  }
  return -1;
}

// Used on every error path after open succeeds, so that fileOpen leaks no descriptor.
int failClosing(int fd, int result) {
  close(fd);
  return result;
}

}  // namespace

// The sharing argument is ignored. *out is set to null first and is filled only on success, so a
// caller never sees a half-built handle.
int fileOpen(const char* path, OpenMode mode, Sharing, File** out) {
  if (!out) return kErrInvalid;
  *out = nullptr;
  int flags = openFlags(mode);
  if (!path || flags < 0) return kErrInvalid;
  if (int injected = fault::check(fault::g_open)) return injected;
  std::string linuxPath;
  if (int result = posix::linuxPathOf(path, &linuxPath)) return result;

  // The 0666 mode applies only when O_CREAT creates the file, and the umask narrows it.
  int fd = open(linuxPath.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return posix::fromErrno(errno);
  struct stat status;
  if (fstat(fd, &status) != 0) return failClosing(fd, posix::fromErrno(errno));
  // Windows opens no directory as a file.
  if (S_ISDIR(status.st_mode)) return failClosing(fd, kErrAccess);
  bool writable = mode != kOpenRead;
  // kOpenCreateNew skips the read-only check because O_EXCL guarantees the file was created by
  // this call.
  if (writable && mode != kOpenCreateNew && S_ISREG(status.st_mode) && posix::isReadOnly(status))
    return failClosing(fd, kErrAccess);
  // Truncation comes after the read-only check, so a refused open leaves the file intact. Only
  // regular files are truncated, so a device or pipe opened for writing is left alone.
  if (mode == kOpenWrite && S_ISREG(status.st_mode) && ftruncate(fd, 0) != 0)
    return failClosing(fd, posix::fromErrno(errno));

  File* file = new (std::nothrow) File{fd, mode != kOpenWrite, writable};
  if (!file) return failClosing(fd, kErrNoMemory);
  fault::passed(fault::g_open);
  *out = file;
  return kOk;
}

// The loop reads until size bytes arrive or end of file, so *got below size means end of file was
// reached. On an error, *got still holds the bytes read before it. EINTR retries the read.
int fileRead(File* f, void* buffer, size_t size, size_t* got) {
  if (got) *got = 0;
  if (!f || (!buffer && size) || !got) return kErrInvalid;
  if (!f->readable) return kErrAccess;  // as Windows answers a write-only handle
  if (int injected = fault::check(fault::g_read)) return injected;
  char* p = static_cast<char*>(buffer);
  size_t total = 0;
  while (total < size) {
    ssize_t n = read(f->fd, p + total, size - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *got = total;
      return posix::fromErrno(errno);
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  fault::passed(fault::g_read);
  *got = total;
  return kOk;
}

// Either all size bytes are written or an error is returned. A write returning 0 is reported as a
// full disk, and bytes written before a failure stay in the file.
int fileWrite(File* f, const void* buffer, size_t size) {
  if (!f || (!buffer && size)) return kErrInvalid;
  if (!f->writable) return kErrAccess;
  if (int injected = fault::check(fault::g_write)) return injected;
  const char* p = static_cast<const char*>(buffer);
  size_t total = 0;
  while (total < size) {
    ssize_t n = write(f->fd, p + total, size - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return posix::fromErrno(errno);
    if (n == 0) return kErrDiskFull;
    total += static_cast<size_t>(n);
  }
  fault::passed(fault::g_write);
  return kOk;
}

int fileSeek(File* f, int64_t offset, SeekFrom from, uint64_t* position) {
  if (!f) return kErrInvalid;
  if (int injected = fault::check(fault::g_seek)) return injected;
  // Any value other than kSeekSet or kSeekCur is treated as seeking from the end.
  int whence = from == kSeekSet ? SEEK_SET : from == kSeekCur ? SEEK_CUR : SEEK_END;
  off_t result = lseek(f->fd, static_cast<off_t>(offset), whence);
  if (result < 0) return posix::fromErrno(errno);
  fault::passed(fault::g_seek);
  if (position) *position = static_cast<uint64_t>(result);
  return kOk;
}

int fileSize(File* f, uint64_t* size) {
  struct stat status;
  if (!f || !size) return kErrInvalid;
  if (fstat(f->fd, &status) != 0) return posix::fromErrno(errno);
  *size = static_cast<uint64_t>(status.st_size);
  return kOk;
}

// The time is reported in UTC; toLocalFileTime converts it.
int fileLastWriteTime(File* f, FileTime* utc) {
  struct stat status;
  if (!f || !utc) return kErrInvalid;
  if (fstat(f->fd, &status) != 0) return posix::fromErrno(errno);
  *utc = posix::fileTimeOf(status.st_mtim);
  return kOk;
}

// The creation time is ignored. A null access or write pointer keeps UTIME_OMIT, so futimens
// leaves that time unchanged.
int fileSetTimes(File* f, const FileTime*, const FileTime* access, const FileTime* write) {
  if (!f) return kErrInvalid;
  // As on Windows, where a handle opened for reading may not change times.
  if (!f->writable) return kErrAccess;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = 0;
  times[0].tv_nsec = times[1].tv_nsec = UTIME_OMIT;
  if (access) times[0] = posix::timespecOf(*access);
  if (write) times[1] = posix::timespecOf(*write);
  if (futimens(f->fd, times) != 0) return posix::fromErrno(errno);
  return kOk;
}

// The handle is freed whatever close reports, so f must not be used again. EINTR counts as
// success. An injected fault replaces the real result, but the descriptor is still closed.
int fileClose(File* f) {
  if (!f) return kErrInvalid;
  const int injected = fault::check(fault::g_close);
  int result = close(f->fd) == 0 || errno == EINTR ? kOk : posix::fromErrno(errno);
  delete f;
  if (injected) return injected;
  if (result == kOk) fault::passed(fault::g_close);
  return result;
}

}  // namespace platform
