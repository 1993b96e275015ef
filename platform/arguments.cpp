// Command-line arguments, the same on both systems once argumentToAnsi has read them.
#include "platform/platform.h"

namespace platform {

int argumentFullPath(const char* argument, char* out, size_t outSize) {
  char ansi[kMaxPath * 8];
  if (int result = argumentToAnsi(argument, ansi, sizeof ansi)) return result;
  return fullPath(ansi, out, outSize);
}

}  // namespace platform
