// veldbuild on the command line.
//   veldbuild list PROJECT.isf   print the project's settings, Features and FileSets
#include <cstring>
#include <string>

#include "list_command.h"
#include "platform/platform.h"
#include "strings/texts.h"

namespace {

int usage() {
  platform::consoleWrite(2, texts::text(kTextCliUsage));
  platform::consoleWrite(2, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "list") != 0) return usage();
  // Arguments are ANSI on Windows and UTF-8 on Linux; the project path is ANSI.
  char argument[platform::kMaxPath * 4];
  char path[platform::kMaxPath * 4];
  if (platform::argumentToAnsi(argv[2], argument, sizeof argument) != 0 ||
      platform::fullPath(argument, path, sizeof path) != 0) {
    std::string message = texts::text(kTextCantOpen);
    message.replace(message.find("%s"), 2, argument);
    platform::consoleWrite(2, (message + "\n").c_str());
    return 1;
  }
  std::string listing;
  int status = listProject(path, listing);
  platform::consoleWrite(1, listing.c_str());
  return status;
}
