// The entry that Windows' list of programs shows for an installation, and the command
// it runs to remove it: the installed copy of the installer, told which language and
// folder the installation used.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "installer/core/final_step_system.h"

namespace installer {

struct UninstallFacts {
  std::string product, version, company;
  std::string installDirectory;  // as the user chose it, passed back on the command line
  std::string installFolder;     // the same expanded, without a final backslash
  std::string installedCopy;     // the installed veldsetup.exe
  uint32_t language = 0;         // the language code chosen for the installation
  uint64_t installedBytes = 0;   // what the installed Features take
};

// The key's name under the machine's uninstall entries: product and version joined.
// Package managers match installations by it: it must not change between releases.
std::string uninstallKeyName(const std::string& product, const std::string& version);

// The quoted installed copy, then " /uninstall=<language>,<folder>". Quoted because
// Windows would otherwise take the first blank of "C:\Program Files\..." as the end of
// the program's name; the installer's command line starts after the quoted name.
std::string uninstallCommand(const UninstallFacts& facts);
// The quoted program, " /silent" and the same " /uninstall=" part.
std::string quietUninstallCommand(const UninstallFacts& facts);

// Every value of the entry, in the order they are written.
std::vector<RegistryValue> uninstallValues(const UninstallFacts& facts);

}  // namespace installer
