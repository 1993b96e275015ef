/*
 * Decides at start-up whether the installer reruns itself from a copy in the temporary folder, and
 * builds that copy's path and its quoted command. The path check folds only ASCII letters, so a
 * run already started from the copy never relaunches again.
 */
#include "installer/core/startup_relaunch.h"

namespace installer {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string relaunchPath(const std::string& temporaryFolder) { return temporaryFolder + "veldsetup.exe"; }

bool shouldRelaunch(const std::string& modulePath, const std::string& relaunchPath, bool sizeKnown,
                    uint64_t imageSize) {
  if (equalNoCase(modulePath, relaunchPath)) return false;
  // An unknown size counts as small. For example, an image of 369999 bytes relaunches, and one of
  // 370000 runs in place.
  return !sizeKnown || imageSize < kPackagedImageSize;
}

std::string relaunchCommand(const std::string& relaunchPath, const char* commandLine) {
  std::string command = "\"" + relaunchPath + "\"";
  // A null or empty command line adds nothing, so no blank follows the quoted path.
  if (commandLine != nullptr && *commandLine != '\0') {
    command += ' ';
    command += commandLine;
  }
  return command;
}

}  // namespace installer
