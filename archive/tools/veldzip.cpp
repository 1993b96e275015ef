// veldzip: the zip engine on the command line. It fills a ZIPCOMMAND from its
// arguments, as the builder does, and exits with the engine's code.
//
//   veldzip [options] ARCHIVE PATH...
//     -f add|update|freshen|delete   the function (default: update when the archive
//                                    exists, else add)
//     -0 .. -9   compression factor (default 9)     -r   recurse into subdirectories
//     -q         no messages                        -v   print the status reports
//     -j         store file names without paths    -D   no directory entries
//     -S         also hidden and system files       -A   keep names in the ANSI code page
//     -L         append the call to the diagnostic log
// Paths are taken as full paths (on Linux, Linux paths become Windows paths on Z:).
// Messages the engine would show in a box go to the error stream.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "archive/zip/zip_command.h"
#include "archive/zip/zip_request.h"
#include "archive/tools/console.h"
#include "platform/platform.h"

namespace {

int usage() {
  platform::consoleWrite(2,
                         "usage: veldzip [-f add|update|freshen|delete] [-0..-9] [-r] [-q] [-v] [-j] [-D] [-S] [-A] "
                         "[-L] ARCHIVE PATH...\n");
  return ZIP_ERR_PARMS;
}

int32_t ARCHIVE_CALLBACK printStatus(const char* text, uint32_t percent, void* userData) {
  char line[64];
  snprintf(line, sizeof line, "%s%3u%% ", static_cast<const char*>(userData), percent);
  platform::consoleWrite(1, (line + std::string(text) + "\n").c_str());
  return 0;
}

bool functionOf(const char* name, int32_t* function) {
  static const struct {
    const char* name;
    int32_t code;
  } kFunctions[] = {{"add", ZIP_ADD}, {"update", ZIP_UPDATE}, {"freshen", ZIP_FRESHEN}, {"delete", ZIP_DELETE}};
  for (const auto& f : kFunctions)
    if (strcmp(name, f.name) == 0) return *function = f.code, true;
  return false;
}

// Applies the one-letter option `c` to the record; false when there is no such option.
bool applyOption(char c, ZIPCOMMAND* command, bool* verbose) {
  if (c >= '0' && c <= '9') command->compFactor = c - '0';
  else if (c == 'r') command->recurseFlag = 1;
  else if (c == 'q') command->quietFlag = 1;
  else if (c == 'v') *verbose = true;
  else if (c == 'j') command->noDirectoryNamesFlag = 1;
  else if (c == 'D') command->noDirectoryEntriesFlag = 1;
  else if (c == 'S') command->includeSysHiddenFlag = 1;
  else if (c == 'A') command->wZipSubOptions |= ZSO_ANSI_NAMES;
  else if (c == 'L') command->diagnosticLogFlag = 1;
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t function = 0;
  std::string letters;  // the one-letter options, applied once the record is filled

  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
    const char* option = argv[i];
    if (strcmp(option, "--") == 0) {
      ++i;
      break;
    }
    if (strcmp(option, "-f") == 0) {
      if (++i >= argc || !functionOf(argv[i], &function)) return usage();
      continue;
    }
    if (option[2]) return usage();
    letters += option[1];
  }
  if (argc - i < 2) return usage();

  std::string archive;
  if (!fullPathOf(argv[i], &archive)) return usage();
  std::vector<std::string> paths;
  for (++i; i < argc; ++i) {
    std::string path;
    if (strchr(argv[i], '"') || !fullPathOf(argv[i], &path)) return usage();
    paths.push_back(path);
  }
  // The record the builder passes, with the options on top.
  const std::string items = zipengine::quotedItemList(paths);
  ZIPCOMMAND command;
  zipengine::fillAddCommand(&command, archive.c_str(), items.c_str());
  if (function) command.Function = function;
  command.lpMessageDisplay = printMessage;
  bool verbose = false;
  for (char letter : letters)
    if (!applyOption(letter, &command, &verbose)) return usage();
  if (verbose) {
    command.lpMajorStatus = printStatus;
    command.lpMajorUserData = const_cast<char*>("major ");
    command.lpMinorStatus = printStatus;
    command.lpMinorUserData = const_cast<char*>("minor ");
  }

  zipEngineStartup(nullptr);
  zipEngineAttachThread();
  int32_t result = zipExecute(&command);
  zipEngineDetachThread();
  zipEngineShutdown();
  return result;
}
