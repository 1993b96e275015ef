// errno values as PlatformError codes. Internal to the platform library.
#pragma once

namespace platform {
namespace posix {

int fromErrno(int error);

}  // namespace posix
}  // namespace platform
