// What Windows reports of a Linux file: attributes and FILETIMEs. Internal to the
// platform library.
#pragma once
#include <stdint.h>
#include <sys/stat.h>
#include <time.h>

#include <string>

#include "platform/platform.h"

namespace platform {
namespace posix {

// As Wine reports them: kAttrDirectory or kAttrArchive, kAttrReadOnly without the
// owner's write permission, kAttrHidden for a name starting with ".".
uint32_t attributesOf(const struct stat& status, const std::string& name);

// Windows forbids writing to and deleting a read-only file, whoever asks (even
// root, whom Linux lets through).
bool isReadOnly(const struct stat& status);

// 100-nanosecond units since 1601; times before 1601 become 0.
FileTime fileTimeOf(const struct timespec& time);
struct timespec timespecOf(FileTime time);

}  // namespace posix
}  // namespace platform
