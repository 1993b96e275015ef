// What the install walk collects for its final step: the shortcuts to remove or make,
// the programs to launch once every file is in place, in the order they were met, and
// whether a file asked for a restart.
#pragma once
#include <string>
#include <vector>

namespace installer {

struct ShortcutRequest {
  std::string target;        // the program's path, placeholders expanded
  std::string title;         // in the chosen language; the link is title + ".lnk"
  std::string firstFolder;   // under the programs folder
  std::string secondFolder;  // inside the first one
  bool programMenu = false;  // a link in the programs folder's two folders
  bool desktop = false;      // a link on the desktop
  bool create = false;       // false: the link is removed
};

struct LaunchRequest {
  std::string program;     // the path started, placeholders expanded
  std::string name;        // the file line's name, first on the command line
  std::string parameters;  // placeholders expanded, after a blank
};

struct InstallQueues {
  std::vector<ShortcutRequest> shortcuts;
  std::vector<LaunchRequest> launches;
  bool restartNeeded = false;
};

}  // namespace installer
