/*
 * True only for an existing non-directory with the read-only bit set; a path whose attributes
 * can't be read counts as not read-only.
 */
#include "platform/win32/read_only.h"

#include <windows.h>

namespace platform {
namespace win32 {

bool isReadOnlyFile(const char* path) { return isReadOnlyFile(GetFileAttributesA(path)); }

bool isReadOnlyFile(unsigned long attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace win32
}  // namespace platform
