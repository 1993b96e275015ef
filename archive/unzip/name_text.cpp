/*
 * Decides for each stored name whether its bytes are OEM or UTF-8 text, then converts it in place
 * to ANSI.
 */
#include "archive/unzip/name_text.h"

#include <string.h>

#include "archive/common/utf8_name.h"
#include "platform/platform.h"

namespace unzip {

size_t storedNameToAnsi(char* name, bool utf8Flag, bool madeOnUnix, bool ansiNames) {
  // A name made on Unix counts as UTF-8 only when it holds non-ASCII UTF-8.
  if (!utf8Flag && !(madeOnUnix && archive::isNonAsciiUtf8(name))) {
    if (!ansiNames) platform::oemToAnsi(name);
    return strlen(name);
  }
  return archive::utf8ToAnsi(name);
}

}  // namespace unzip
