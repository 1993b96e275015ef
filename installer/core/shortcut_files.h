// Where the shortcuts of an installation live and how they come and go: a link named
// after its title in the programs folder's two folders given by the file list, and
// one on the desktop.
#pragma once
#include <string>

#include "installer/core/final_step_system.h"
#include "installer/core/install_queues.h"

namespace installer {

// Makes the folder levels the link needs and saves the link in each place its flags
// name. A place the shell does not name, or a link that cannot be saved, is passed by.
void makeShortcut(const ShortcutRequest& shortcut, FinalStepSystem& system);

// Deletes the link from each place its flags name; in the programs folder, then
// removes its second and first folder when they are left empty (a folder that holds
// another product's link stays).
void removeShortcut(const ShortcutRequest& shortcut, FinalStepSystem& system);

}  // namespace installer
