/*
 * Runs a project build from the command line. It loads the project with a console view, then hands
 * PackageBuild a sink that writes each message to standard output in its colour, and reduces the
 * result to exit status 0 or 1.
 */
#include "build_command.h"

#include "builder/packaging/package_build.h"
#include "builder/project/project.h"
#include "console_view.h"

namespace builder {

namespace {

class ConsoleBuildSink : public BuildSink {
 public:
  void add(const std::string& line, uint32_t colour) override {
    platform::consoleWriteColoured(1, line.c_str(), colour);
    platform::consoleWrite(1, "\n");
  }
};

}  // namespace

int buildProject(const std::string& projectPath) {
  Project project;
  GeneralSettings settings;
  ConsoleView view;
  if (project.load(projectPath, settings, view) != 0) return 1;
  ConsoleBuildSink sink;
  BuildOptions options;
  options.programDirectory = programDirectory();
  // Routes the zip engine's own messages into this sink as red lines, and its questions get an
  // ending answer instead of a box.
  options.engineMessagesToSink = true;
  PackageBuild build(project, settings, sink, view, options);
  return build.build() == 0 ? 0 : 1;
}

}  // namespace builder
