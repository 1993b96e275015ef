/*
 * Turns the installer's command line into a CommandLine: text that does not start with the
 * uninstall switch leaves the defaults of an ordinary run. Otherwise the number before the first
 * comma becomes the previous language and the rest becomes the existing folder.
 */
#include "installer/core/command_line.h"

#include <string.h>

#include "package/package_format.h"

namespace installer {
namespace {

constexpr char kUninstallSwitch[] = "/uninstall=";
constexpr size_t kUninstallSwitchLength = sizeof kUninstallSwitch - 1;

// Only text is folded, so the prefix must already be lower case. A terminating zero in text
// differs from every prefix character, so a short text stops the loop and is never read past its
// end.
bool startsWithNoCase(const char* text, const char* prefix, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;  // also stops at the end of text
  }
  return true;
}

}  // namespace

CommandLine parseCommandLine(const char* text) {
  CommandLine line;
  if (text == nullptr) return line;
  while (*text == ' ' || *text == '\t') ++text;
  if (!startsWithNoCase(text, kUninstallSwitch, kUninstallSwitchLength)) return line;
  line.uninstall = true;
  const char* rest = text + kUninstallSwitchLength;
  const char* comma = strchr(rest, ',');
  package::Slice number = {rest, comma ? static_cast<size_t>(comma - rest) : strlen(rest)};
  // For example, "/uninstall=1033,C:\App" gives 1033 and "C:\App".
  line.previousLanguage = number.toUnsigned();
  if (comma == nullptr) {
    line.closeAtOnce = true;
    return line;
  }
  line.existingFolder = comma + 1;
  return line;
}

}  // namespace installer
