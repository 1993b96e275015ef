// The start-up rule: an installer without an appended package (its image is small)
// copies itself to "veldsetup.exe" in the temporary folder and runs from there, so that
// the run can replace the installed copy it may have been started from.
#pragma once
#include <stdint.h>

#include <string>

namespace installer {

// An image of this size or more carries an appended package and runs in place.
constexpr uint64_t kPackagedImageSize = 370000;

// The temporary folder (ending with a backslash) followed by "veldsetup.exe".
std::string relaunchPath(const std::string& temporaryFolder);

// Whether the program at modulePath should copy itself to relaunchPath and start the
// copy: not when it already is that copy (compared without regard to letter case), not
// when its size is known and reaches kPackagedImageSize.
bool shouldRelaunch(const std::string& modulePath, const std::string& relaunchPath, bool sizeKnown,
                    uint64_t imageSize);

// The command that starts the copy: its path in quotes (a temporary folder under a
// user name with a blank would otherwise start another program), and a blank and the
// command line when there is one.
std::string relaunchCommand(const std::string& relaunchPath, const char* commandLine);

}  // namespace installer
