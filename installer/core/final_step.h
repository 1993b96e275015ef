// The last step of a run, once every Feature is walked. An installation keeps a copy
// of the installer in its folder, runs the programs the file list asks for, brings its
// shortcuts up to date, registers its uninstall entry and keeps the two Package files
// that the uninstall reads. An uninstall deletes those, sweeps the emptied folders
// away, and removes the shortcuts and the entry.
#pragma once
#include <stdint.h>

#include "installer/core/acquire_state.h"
#include "installer/core/final_step_system.h"
#include "installer/core/install_queues.h"

namespace installer {

struct InstallChoices {
  uint32_t language = 0;        // the language code chosen for the installation
  uint64_t installedBytes = 0;  // what the selected Features take on the disk
};

// 0, or a code of installed_copy.h with the run's error message set (nothing after the
// copy is done then).
int finishInstallation(RunState& state, const InstallQueues& queues, const InstallChoices& choices,
                       FinalStepSystem& system);

// Never fails: what cannot be removed stays. An installation folder that no
// installation may take (refused_folders.h) is not swept.
void finishUninstall(RunState& state, const InstallQueues& queues, FinalStepSystem& system);

}  // namespace installer
