// Windows paths taken apart and put together without touching the disk: what
// GetFullPathNameA does, for the Linux side. Internal to the platform library.
#pragma once
#include <string>
#include <vector>

#include "platform/path_shape.h"

namespace platform {
namespace posix {

struct WindowsPath {
  bool onDriveZ() const { return (drive & ~0x20) == 'Z'; }

  PathShape root = PathShape::kRelative;  // kRooted: on Linux, the root of drive Z:
  char drive = 0;                   // the letter as written (kDrive, kDriveRelative)
  std::string unc;                  // "\\server\share" (kUnc)
  std::vector<std::string> parts;   // components as written, "." and ".." included
  bool trailingSeparator = false;   // the path ended with "\" or "/"
};

// Splits `path`; "\" and "/" both separate, runs of them count as one.
WindowsPath parseWindowsPath(const char* path);

// Applies `parts` to `base`: "." is dropped, ".." removes the last component of
// base (never more than base holds), other names are appended.
void appendParts(std::vector<std::string>* base, const std::vector<std::string>& parts);

// kErrInvalid when a component holds a character no Windows name can hold.
int checkNames(const std::vector<std::string>& parts);

// The current directory as components of Linux names (UTF-8, as stored);
// kErrNotFound when it has been removed.
int currentDirectoryParts(std::vector<std::string>* parts);

// The full Windows path (ANSI) of `path`, without looking at the disk.
int windowsFullPath(const char* path, std::string* out);

// A Linux path ("/home/me") as the Windows path on drive Z: ("Z:\home\me").
std::string windowsPathOf(const std::string& linuxPath);

// Copies `text` into out with its terminator; kErrInvalid when it does not fit.
int copyOut(const std::string& text, char* out, size_t outSize);

}  // namespace posix
}  // namespace platform
