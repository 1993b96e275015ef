// Windows error codes as PlatformError codes. Internal to the platform library.
#pragma once

namespace platform {
namespace win32 {

int fromError(unsigned long error);
int fromLastError();

}  // namespace win32
}  // namespace platform
