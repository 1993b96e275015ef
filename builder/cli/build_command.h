// `veldbuild build PROJECT.isf`: loads a project and runs the build the Build button
// runs, printing each build message on its own line (in its colour on a terminal).
// Returns the exit status: 0 when everything the project asks for was built, 1 when the
// project cannot be loaded or the build failed.
#pragma once
#include <string>

namespace builder {

int buildProject(const std::string& projectPath);

}  // namespace builder
