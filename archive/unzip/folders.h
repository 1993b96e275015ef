// Creation of the folders a target path needs.
#pragma once
#include <stddef.h>

namespace unzip {

// Creates every missing folder of the folder part of targetPath (up to its last
// "\"), those of the destination included. knownFolder (kMaxPath bytes) remembers
// the last folder made sure of, so that the members of one folder cost nothing.
// 0, or a negative platform error of the folder that could not be created.
int ensureFolders(const char* targetPath, char* knownFolder, size_t knownSize);

}  // namespace unzip
