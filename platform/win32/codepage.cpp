// ANSI and OEM conversion on Windows: the system's own, in place.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

void ansiToOem(char* text) {
  if (text) CharToOemA(text, text);
}

void oemToAnsi(char* text) {
  if (text) OemToCharA(text, text);
}

}  // namespace platform
