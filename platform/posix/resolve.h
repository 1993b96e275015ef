// Windows paths to the Linux files they name, as Wine finds them. Internal to the
// platform library.
#pragma once
#include <string>

namespace platform {
namespace posix {

// The Linux path of `path`: drive Z: and rooted paths from "/", relative paths from
// the current directory, "." and ".." applied by name. Each existing component is
// found by its exact name first, then by a case-insensitive scan of its directory;
// the first component that does not exist, and all after it, stay as written (so
// that a file can be created). kErrNotFound for other drives and network paths,
// kErrInvalid for an empty path or a name with a forbidden character.
int linuxPathOf(const char* path, std::string* out);

// The last component of a Linux path.
std::string lastName(const std::string& linuxPath);

// Names equal when compared as Windows does (upper case, character by character).
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace posix
}  // namespace platform
