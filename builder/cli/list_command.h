// `veldbuild list PROJECT.isf`: loads a project and prints its general settings, its
// Features as the feature list shows them and the FileSets of each into `out` (ANSI
// text). Returns the exit status: 0, or 1 when the project cannot be loaded (its message
// on the error stream).
#pragma once
#include <string>

namespace builder {

int listProject(const std::string& projectPath, std::string& out);

}  // namespace builder
