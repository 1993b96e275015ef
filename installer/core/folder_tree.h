// The uninstall's sweep of the installation folder: whatever the removal of the
// Features left empty goes, whatever still holds a file (the user's own) stays.
#pragma once
#include <string>

namespace installer {

// Clears the read-only attribute of every entry under `folder`, walks its sub-folders
// the same way and removes each folder that is left empty, `folder` last. A sub-folder
// that cannot be removed ends the walk of its parent. A link or junction to somewhere
// else is neither followed nor removed. True when `folder` itself was removed.
bool removeEmptiedTree(const std::string& folder);

}  // namespace installer
