// What the install walk needs from the program around it, besides the files (which it
// reaches through platform/) and the unzip engine: the progress window, an information
// box, starting a program and waiting for it, the resource language filter, and the
// options dialog's scanner that may still be reading the disk. The program gives the
// real ones (installer/win32); tests give fakes.
#pragma once
#include <stdint.h>

#include <string>

#include "installer/core/acquire_ports.h"

namespace installer {

class WalkBoxes {
 public:
  virtual ~WalkBoxes() = default;
  // A message with the information icon and an OK button; returns when it is closed.
  virtual void showInformation(const std::string& text) = 0;
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Starts `program` as a child process with `commandLine` and waits until it ends.
  // Whether it could be started and how it ended do not matter to the walk.
  virtual void runAndWait(const std::string& program, const std::string& commandLine) = 0;
};

class LanguageFilter {
 public:
  virtual ~LanguageFilter() = default;
  // Keeps one language of each resource of the file: the preferred primary language,
  // else English, else the first. 0 done; 1 nothing to do (not loadable, no
  // resources); -2, -3, -4 the update could not begin, end, or take a resource.
  virtual int filterResourceLanguages(const char* path, unsigned primaryLanguage) = 0;
  // The system's code of the last negative result (0 when none).
  virtual uint32_t lastSystemError() { return 0; }
};

// The options dialog's scanner, which may still be reading what is installed.
class PendingScan {
 public:
  virtual ~PendingScan() = default;
  virtual bool pending() = 0;
  // Waits at most `milliseconds` for the scan to end; true when it has.
  virtual bool waitFor(int milliseconds) = 0;
};

struct WalkPorts {
  RunProgress* progress;
  WalkBoxes* boxes;
  ProgramRunner* programs;
  LanguageFilter* filter;
  PendingScan* scan;  // null: nothing to wait for
};

}  // namespace installer
