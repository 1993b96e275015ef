// The installer's command line: empty for an ordinary run, or " /uninstall=%u,%s" as
// the uninstall entry writes it (the language code of the installation and its folder).
#pragma once
#include <stdint.h>

#include <string>

namespace installer {

struct CommandLine {
  bool uninstall = false;         // began with "/uninstall=" (any letter case)
  bool closeAtOnce = false;       // "/uninstall=" without a comma: the run ends at start
  uint32_t previousLanguage = 0;  // the number after "/uninstall="
  std::string existingFolder;     // everything after the first comma, blanks included
};

// Leading blanks are skipped (the uninstall entry writes one before the switch).
CommandLine parseCommandLine(const char* text);

}  // namespace installer
