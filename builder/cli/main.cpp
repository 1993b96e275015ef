// veldbuild on the command line.
//   veldbuild list PROJECT.isf   print the project's settings, Features and FileSets
//   veldbuild build PROJECT.isf  build its Package and installers, as the Build button does
// On Windows, started without arguments, it shows the builder's window instead.
#include <cstring>
#include <string>

#include "build_command.h"
#include "list_command.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/texts.h"
#ifdef _WIN32
#include <windows.h>

#include "builder/ui/builder_app.h"
#endif

namespace builder {

namespace {

int usage() {
  platform::consoleWrite(2, texts::text(kTextCliUsage));
  platform::consoleWrite(2, "\n");
  return 2;
}

}  // namespace

}  // namespace builder

using namespace builder;

int main(int argc, char** argv) {
#ifdef _WIN32
  if (argc == 1) {
    // The window needs no console: let go of the one the program was started with.
    FreeConsole();
    return runBuilderApp();
  }
#endif
  const bool list = argc == 3 && std::strcmp(argv[1], "list") == 0;
  const bool build = argc == 3 && std::strcmp(argv[1], "build") == 0;
  if (!list && !build) return usage();
  char path[platform::kMaxPath * 4];
  if (platform::argumentFullPath(argv[2], path, sizeof path) != 0) {
    char argument[platform::kMaxPath * 4];
    if (platform::argumentToAnsi(argv[2], argument, sizeof argument) != 0) argument[0] = 0;
    const std::string message = platform::formatText(texts::text(kTextCantOpen), argument) + "\n";
    platform::consoleWrite(2, message.c_str());
    return 1;
  }
  if (build) return buildProject(path);
  std::string listing;
  int status = listProject(path, listing);
  platform::consoleWrite(1, listing.c_str());
  return status;
}
