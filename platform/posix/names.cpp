// Whole files and directories by name on Linux.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/codepage.h"
#include "platform/posix/errors.h"
#include "platform/posix/file_status.h"
#include "platform/posix/resolve.h"
#include "platform/posix/windows_path.h"

namespace platform {

namespace {

// The resolved Linux path of `path` and its status (following links).
int statusOf(const char* path, std::string* linuxPath, struct stat* status) {
  if (int result = posix::linuxPathOf(path, linuxPath)) return result;
  // stat follows symbolic links, so size, time and read-only describe the target, while the hidden
  // attribute comes from the name in the path.
  if (stat(linuxPath->c_str(), status) != 0) return posix::fromErrno(errno);
  return kOk;
}

// Renames without replacing: the kernel refuses atomically where it can.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  // EINVAL or ENOSYS means the file system or kernel lacks the flag, so the plain rename below is
  // tried. Any other error, such as EEXIST when the target appeared, is returned.
  if (errno != EINVAL && errno != ENOSYS) return posix::fromErrno(errno);
#endif
  // File systems without the flag: the caller checked that `to` is free.
  return rename(from.c_str(), to.c_str()) == 0 ? kOk : posix::fromErrno(errno);
}

}  // namespace

int fileAttributes(const char* path, uint32_t* attributes) {
  if (!attributes) return kErrInvalid;
  std::string linuxPath;
  struct stat status;
  if (int result = statusOf(path, &linuxPath, &status)) return result;
  *attributes = posix::attributesOf(status, posix::lastName(linuxPath));
  return kOk;
}

int fileSetAttributes(const char* path, uint32_t attributes) {
  std::string linuxPath;
  struct stat status;
  if (int result = statusOf(path, &linuxPath, &status)) return result;
  mode_t mode = status.st_mode & 07777;
  // Setting read-only clears every write bit; clearing it adds only the owner's bit, which is all
  // isReadOnly checks. For example, 0664 with kAttrReadOnly becomes 0444, and 0444 without it
  // becomes 0644. Other attribute bits are ignored.
  mode_t wanted = attributes & kAttrReadOnly ? mode & ~0222 : mode | S_IWUSR;
  // chmod is skipped when the mode would not change.
  if (wanted != mode && chmod(linuxPath.c_str(), wanted) != 0) return posix::fromErrno(errno);
  return kOk;
}

int fileInfo(const char* path, uint64_t* size, FileTime* lastWriteUtc, uint32_t* attributes) {
  std::string linuxPath;
  struct stat status;
  if (int result = statusOf(path, &linuxPath, &status)) return result;
  if (size) *size = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
  if (lastWriteUtc) *lastWriteUtc = posix::fileTimeOf(status.st_mtim);
  if (attributes) *attributes = posix::attributesOf(status, posix::lastName(linuxPath));
  return kOk;
}

int fileDelete(const char* path) {
  std::string linuxPath;
  if (int result = posix::linuxPathOf(path, &linuxPath)) return result;
  struct stat status;
  // lstat rather than stat, so a symbolic link is removed itself, even one pointing to a
  // directory.
  if (lstat(linuxPath.c_str(), &status) != 0) return posix::fromErrno(errno);
  if (S_ISDIR(status.st_mode)) return kErrAccess;
  // The read-only rule applies only to regular files.
  if (S_ISREG(status.st_mode) && posix::isReadOnly(status)) return kErrAccess;
  return unlink(linuxPath.c_str()) == 0 ? kOk : posix::fromErrno(errno);
}

namespace {
// Where a move of `source` onto `to` must go when `to` resolved to `source`
// itself: the name `to` gives it (a change of case), or "" when the name stays.
std::string sameFileTarget(const std::string& source, const char* to) {
  posix::WindowsPath written = posix::parseWindowsPath(to);
  std::string newName = written.parts.empty() ? "" : posix::ansiToUtf8(written.parts.back());
  // Example: source "/home/a/File.txt" reached through "Z:\home\a\FILE.TXT" gives the new name
  // "FILE.TXT", which differs from "File.txt", so the result is "/home/a/FILE.TXT". The same
  // spelling gives "".
  if (newName.empty() || newName == "." || newName == posix::lastName(source)) return "";
  return source.substr(0, source.size() - posix::lastName(source).size()) + newName;
}
}  // namespace

int fileRename(const char* from, const char* to) {
  std::string source, target;
  if (int result = posix::linuxPathOf(from, &source)) return result;
  if (int result = posix::linuxPathOf(to, &target)) return result;
  struct stat status;
  if (lstat(source.c_str(), &status) != 0) return posix::fromErrno(errno);
  // An existing target fails unless it resolved to the source itself, in which case the move can
  // only change the case of the name.
  if (lstat(target.c_str(), &status) == 0) {
    if (target != source) return kErrExists;
    target = sameFileTarget(source, to);
    if (target.empty()) return kOk;
  }
  // The no-overwrite rule still holds if the target appears between the lstat and the rename.
  return renameNoReplace(source, target);
}

int fileReplace(const char* from, const char* to) {
  std::string source, target;
  if (int result = posix::linuxPathOf(from, &source)) return result;
  if (int result = posix::linuxPathOf(to, &target)) return result;
  struct stat status;
  if (lstat(source.c_str(), &status) != 0) return posix::fromErrno(errno);
  // Unlike fileRename, an existing target is replaced, unless it is a directory or a read-only
  // regular file.
  if (lstat(target.c_str(), &status) == 0) {
    if (target == source) {
      target = sameFileTarget(source, to);
      if (target.empty()) return kOk;
    } else if (S_ISDIR(status.st_mode) || (S_ISREG(status.st_mode) && posix::isReadOnly(status))) {
      return kErrAccess;
    }
  }
  // On one file system, rename replaces the target in a single step. Across file systems it fails
  // with EXDEV, which becomes kErrOther.
  return rename(source.c_str(), target.c_str()) == 0 ? kOk : posix::fromErrno(errno);
}

int directoryCreate(const char* path) {
  std::string linuxPath;
  if (int result = posix::linuxPathOf(path, &linuxPath)) return result;
  // The 0777 mode is narrowed by the umask.
  return mkdir(linuxPath.c_str(), 0777) == 0 ? kOk : posix::fromErrno(errno);
}

int directoryRemove(const char* path) {
  std::string linuxPath;
  if (int result = posix::linuxPathOf(path, &linuxPath)) return result;
  if (rmdir(linuxPath.c_str()) == 0) return kOk;
  int error = errno;
  struct stat status;
  // Windows calls a file given as a directory an invalid name, not a missing one.
  if (error == ENOTDIR && lstat(linuxPath.c_str(), &status) == 0) return kErrInvalid;
  // A non-empty directory can be reported as EEXIST or ENOTEMPTY; both become kErrAccess.
  return posix::fromErrno(error == EEXIST ? ENOTEMPTY : error);
}

}  // namespace platform
