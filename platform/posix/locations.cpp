// Where things are on Linux, given as Windows paths on drive Z:.
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/windows_path.h"

namespace platform {

// On failure, out is emptied whenever it has room, so a caller never reads stale text.
int fullPath(const char* path, char* out, size_t outSize) {
  std::string full;
  if (int result = posix::windowsFullPath(path, &full)) {
    if (out && outSize) out[0] = '\0';
    return result;
  }
  return posix::copyOut(full, out, outSize);
}

int modulePath(char* out, size_t outSize) {
  std::string target(4096, '\0');
  // A result filling all 4096 bytes may have been cut short by readlink, so it is treated as a
  // failure.
  ssize_t length = readlink("/proc/self/exe", &target[0], target.size());
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
    if (out && outSize) out[0] = '\0';
    return kErrOther;
  }
  target.resize(static_cast<size_t>(length));
  return posix::copyOut(posix::windowsPathOf(target), out, outSize);
}

int temporaryDirectory(char* out, size_t outSize) {
  const char* tmp = getenv("TMPDIR");
  std::string directory;
  // An unset, empty or unconvertible TMPDIR falls back to Z:\tmp.
  if (!tmp || !*tmp || posix::windowsFullPath(tmp, &directory) != kOk) directory = "Z:\\tmp";
  if (directory.back() != '\\') directory += '\\';
  return posix::copyOut(directory, out, outSize);
}

int windowsDirectory(char* out, size_t outSize) {
  char directory[kMaxPath * 4];
  if (int result = temporaryDirectory(directory, sizeof directory)) {
    if (out && outSize) out[0] = '\0';
    return result;
  }
  std::string text(directory);
  // The trailing backslash is dropped, except for a three-character root such as "Z:\".
  if (text.size() > 3 && text.back() == '\\') text.pop_back();
  return posix::copyOut(text, out, outSize);
}

uint32_t currentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

int userLanguage() {
  // The order in which the C library picks the language of messages.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = getenv(name);
    // Only the first non-empty variable decides: a value starting with "fr" gives 12, and anything
    // else gives 9.
    if (value && *value) return strncmp(value, "fr", 2) == 0 ? 12 : 9;
  }
  return 9;
}

}  // namespace platform
