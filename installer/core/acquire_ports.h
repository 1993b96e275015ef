// What the acquisition needs from the program around it: the progress window's texts
// and bars, the user's answers, the resource-update library and the web connection.
// The program gives the real ones (installer/win32); tests give fakes.
#pragma once
#include <stdint.h>

#include <memory>
#include <string>

#include "installer/core/web_source.h"

namespace installer {

// The progress window's status line, bars and title, written on the worker thread.
class RunProgress : public DownloadProgress {
 public:
  virtual void setStatus(int textId) = 0;  // an installer text
  virtual void setTotalBar(int position) = 0;
  virtual void setTitle(const std::string& title) = 0;
};

class RunQuestions {
 public:
  virtual ~RunQuestions() = default;
  // A Yes/No question with the question icon; true for Yes.
  virtual bool askYesNo(const std::string& question) = 0;
};

// The library with the three resource-update entry points, loaded from the work folder
// and kept for the rest of the run.
class ResourceLibrary {
 public:
  virtual ~ResourceLibrary() = default;
  enum Result { kLoaded = 0, kNoLibrary = -111, kMissingEntry = -112 };
  // On failure nothing stays loaded and *systemError holds the system's code.
  virtual Result load(const std::string& path, uint32_t* systemError) = 0;
};

// Makes the web connection's object; null when this program has no web download.
using WebSourceFactory = std::unique_ptr<WebSource> (*)();

struct AcquirePorts {
  RunProgress* progress;
  RunQuestions* questions;
  ResourceLibrary* library;
  WebSourceFactory makeWebSource;
};

}  // namespace installer
