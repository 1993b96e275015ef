// The copy of the installer that an installation keeps in its folder, so that the
// uninstall entry can start it: the program's own image without the Package appended
// to it, copied in pieces (a Package may be far larger than the memory at hand).
#pragma once
#include <stdint.h>

#include <string>

#include "installer/core/acquire_state.h"

namespace installer {

enum InstalledCopyCode {
  kInstalledCopyCannotRead = -2100,
  kInstalledCopyCannotCreate = -2101,
  kInstalledCopyCannotWrite = -2102,
};

// How many bytes of the own file are the program: with an appended Package, those
// before the first packaged file; else the whole file.
uint64_t imageLength(const RunState& state, uint64_t fileSize);

// Writes the image of state.ownPath to `target`. 0, or a code above with the run's
// error message set; a target that could not be written whole is deleted.
int writeInstalledCopy(RunState& state, const std::string& target);

}  // namespace installer
