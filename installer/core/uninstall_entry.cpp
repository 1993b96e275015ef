/*
 * Builds the values of the uninstall registry entry from UninstallFacts: display texts, the
 * interactive and silent removal commands, and the size. Both commands quote the installed copy
 * and end with the same " /uninstall=<language>,<folder>" part, where readSwitches stops reading
 * switches.
 */
#include "installer/core/uninstall_entry.h"

#include "platform/text_format.h"

namespace installer {
namespace {

RegistryValue text(const char* name, const std::string& value) {
  RegistryValue entry;
  entry.name = name;
  entry.text = value;
  return entry;
}

RegistryValue number(const char* name, uint32_t value) {
  RegistryValue entry;
  entry.name = name;
  entry.number = value;
  entry.isNumber = true;
  return entry;
}

// Kilobytes, rounded up, as Windows' list of programs reads "EstimatedSize".
uint32_t kilobytes(uint64_t bytes) {
  // A partial kilobyte rounds up, so 1025 bytes give 2 and 0 bytes give 0. A count beyond 32 bits
  // is clamped to 0xFFFFFFFF.
  uint64_t kb = bytes / 1024 + (bytes % 1024 != 0);
  return kb > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kb);
}

}  // namespace

// Plain concatenation with no separator: product "A" and version "1.0" give "A1.0".
std::string uninstallKeyName(const std::string& product, const std::string& version) { return product + version; }

std::string uninstallCommand(const UninstallFacts& facts) {
  std::string command = "\"" + facts.installedCopy + "\"";
  platform::appendFormat(command, " /uninstall=%u,%s", facts.language, facts.installDirectory);
  return command;
}

std::string quietUninstallCommand(const UninstallFacts& facts) {
  // "/silent" must come before "/uninstall=", because readSwitches ends the switches at
  // "/uninstall=".
  std::string command = "\"" + facts.installedCopy + "\" /silent";
  platform::appendFormat(command, " /uninstall=%u,%s", facts.language, facts.installDirectory);
  return command;
}

std::vector<RegistryValue> uninstallValues(const UninstallFacts& facts) {
  return {
      text("DisplayName", platform::formatText("%s V%s (c)%s", facts.product, facts.version, facts.company)),
      text("DisplayIcon", facts.installedCopy),
      text("UninstallString", uninstallCommand(facts)),
      // The same removal without a window, for package managers and administrators.
      text("QuietUninstallString", quietUninstallCommand(facts)),
      number("NoModify", 0),
      text("DisplayVersion", facts.version),
      text("Publisher", facts.company),
      text("InstallLocation", facts.installFolder),
      number("EstimatedSize", kilobytes(facts.installedBytes)),
  };
}

}  // namespace installer
