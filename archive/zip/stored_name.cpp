/*
 * Chooses and reverses the byte form of an entry name: storedNameOf tests the OEM page by a round
 * trip and falls back to UTF-8, and ansiNameOf undoes whichever form the flags record.
 */
#include "archive/zip/stored_name.h"

#include "archive/common/utf8_name.h"
#include "archive/common/zip_format.h"
#include "platform/platform.h"

namespace zipengine {

StoredName storedNameOf(const std::string& ansiName, bool ansiNames) {
  StoredName stored;
  stored.bytes = ansiName;
  if (ansiNames) return stored;
  platform::ansiToOem(&stored.bytes[0]);
  std::string back(stored.bytes);
  platform::oemToAnsi(&back[0]);
  if (back == ansiName) return stored;
  // The buffer allows kUtf8PerAnsi bytes per ANSI byte plus a terminator, then is cut to the
  // length ansiToUtf8 returns.
  std::string utf8(ansiName.size() * archive::kUtf8PerAnsi + 1, '\0');
  utf8.resize(archive::ansiToUtf8(ansiName.c_str(), &utf8[0], utf8.size()));
  stored.bytes = std::move(utf8);
  stored.flags = archive::zipformat::kFlagUtf8;
  return stored;
}

std::string ansiNameOf(const std::string& stored, uint16_t flags, bool ansiNames) {
  std::string name(stored);
  if (flags & archive::zipformat::kFlagUtf8) {
    name.resize(archive::utf8ToAnsi(&name[0]));
  } else if (!ansiNames) {
    platform::oemToAnsi(&name[0]);
  }
  return name;
}

}  // namespace zipengine
