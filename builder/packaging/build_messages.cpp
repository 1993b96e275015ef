// The build's messages, its construction, and the Build command as a whole.
#include "package_build.h"
#include "strings/texts.h"

namespace builder {

// Keeps references to the project, settings, sink and view, so each of them must outlive this
// build.
PackageBuild::PackageBuild(Project& project, GeneralSettings& settings, BuildSink& sink, ProjectView& view,
                           BuildOptions options)
    : project_(project), settings_(settings), sink_(sink), view_(view), options_(std::move(options)) {}

void PackageBuild::message(int textId, uint32_t colour) { sink_.add(texts::text(textId), colour); }

void PackageBuild::message(int textId, const std::string& argument, uint32_t colour) {
  messagef(colour, textId, argument);
}

// The single-exe step runs only after the package step succeeded, and not when the settings ask
// for the web files alone; the first failure's code is returned.
int PackageBuild::build() {
  int result = buildPackage();
  if (result == 0 && settings_.buildWhat != kBuildOnlyWeb) result = buildSingleExe();
  return result;
}

// Returns an empty string when the module path cannot be read.
std::string programDirectory() {
  char path[platform::kMaxPath * 4];
  if (platform::modulePath(path, sizeof path) != 0) return std::string();
  return directoryPart(path);
}

}  // namespace builder
