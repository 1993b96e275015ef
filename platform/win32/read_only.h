// Whether a path is an existing file with the read-only attribute. Windows itself
// refuses to write to or delete such a file; Wine running as root does not, so the
// calls that would change it check first and behave as Windows everywhere.
// Internal to the platform library.
#pragma once

namespace platform {
namespace win32 {

bool isReadOnlyFile(const char* path);
// The same for attributes already read (INVALID_FILE_ATTRIBUTES: no file).
bool isReadOnlyFile(unsigned long attributes);

}  // namespace win32
}  // namespace platform
