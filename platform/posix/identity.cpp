// What a path names on Linux: the device and inode it reaches, and its path with the
// symbolic links on the way followed.
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/errors.h"
#include "platform/posix/resolve.h"
#include "platform/posix/windows_path.h"

namespace platform {

int fileIdentity(const char* path, FileIdentity* out) {
  if (!path || !*path || !out) return kErrInvalid;
  std::string linuxPath;
  if (int result = posix::linuxPathOf(path, &linuxPath)) return result;
  struct stat status;
  if (stat(linuxPath.c_str(), &status) != 0) return posix::fromErrno(errno);
  out->volume = static_cast<uint64_t>(status.st_dev);
  out->index = static_cast<uint64_t>(status.st_ino);
  return kOk;
}

int finalPath(const char* path, char* out, size_t outSize) {
  std::string full, linuxPath;
  int result = path ? posix::windowsFullPath(path, &full) : kErrInvalid;
  if (result == kOk) result = posix::linuxPathOf(full.c_str(), &linuxPath);
  if (result != kOk) {
    if (out && outSize) out[0] = '\0';
    return result;
  }
  // The longest existing part is resolved; what does not exist yet stays as written.
  std::string head = linuxPath, tail;
  while (head.size() > 1 && head.back() == '/') head.pop_back();
  std::string resolved = linuxPath;
  for (;;) {
    if (char* real = realpath(head.c_str(), nullptr)) {
      resolved = real;
      free(real);
      if (resolved == "/" && !tail.empty()) resolved.clear();
      resolved += tail;
      break;
    }
    const size_t cut = head.rfind('/');
    if (cut == std::string::npos || head == "/") break;
    tail = head.substr(cut) + tail;
    head = cut == 0 ? "/" : head.substr(0, cut);
  }
  return posix::copyOut(posix::windowsPathOf(resolved), out, outSize);
}

}  // namespace platform
