// Windows' wildcard matching and folder order for names on Linux. Internal to the
// platform library.
#pragma once
#include <string>

namespace platform {
namespace posix {

// A UTF-8 name upper-cased as Windows compares names, character by character.
std::u32string foldedName(const std::string& utf8);

// Whether `name` matches `mask` (both folded): "*" any run, "?" one character, a
// trailing ".*" also matches no extension ("*.*" every name), trailing dots match
// a name without a dot ("*." the names without an extension).
bool wildcardMatch(const std::u32string& mask, const std::u32string& name);

// The key NTFS sorts a folder by: the folded name as UTF-16 code units.
std::u16string folderOrderKey(const std::u32string& folded);

}  // namespace posix
}  // namespace platform
