// The running system on Linux: fixed answers, so that native runs agree everywhere.
#include <stdlib.h>
#include <string.h>

#include "platform/platform.h"
#include "platform/posix/windows_path.h"

namespace platform {

int systemVersion(SystemVersion* out) {
  if (!out) return kErrInvalid;
  *out = SystemVersion{2, 5, 1};
  return kOk;
}

uint32_t userDefaultLocale() {
  struct Locale {
    const char* prefix;
    uint32_t lcid;
  };
  static const Locale kLocales[] = {
      {"fr", 0x040c}, {"es", 0x0c0a}, {"de", 0x0407}, {"sv", 0x041d},
      {"it", 0x0410}, {"zh", 0x0804}, {"ja", 0x0411},
  };
  // The order in which the C library picks the language of messages.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    for (const Locale& locale : kLocales)
      if (strncmp(value, locale.prefix, 2) == 0) return locale.lcid;
    break;
  }
  return 0x0409;
}

int programFilesDirectory(char* out, size_t outSize) { return posix::copyOut("C:\\Program Files", out, outSize); }

}  // namespace platform
