// What the options dialog needs from the install plan, and nothing more: the languages
// on offer, the Feature rows, and the two passes that the status scanner runs while the
// dialog is open. The dialog and the scanner see the plan only through this interface,
// so a test can put a fake plan with passes of any duration behind the real window.
//
// Plain C++ without containers: the installer is built without exceptions.
#pragma once
#include <stddef.h>

#include "installer/core/languages.h"

namespace installer {

// Bit n of the excluded-language mask removes row n of kOfferedLanguages (languages.h).
inline bool languageOffered(unsigned excludedMask, int row) {
  return (excludedMask & (1u << row)) == 0;
}

// The three marks a Feature row can carry.
enum class FeatureMark { kSelected, kNotSelected, kFixed };

constexpr size_t kFeatureNameSize = 260;
constexpr size_t kStatusTextSize = 64;

struct FeatureRow {
  char name[kFeatureNameSize];  // already in the chosen language, without indentation
  int parent;                   // parent Feature number, -1 for a top-level Feature
  FeatureMark mark;             // the initial mark as the plan decides it (none fixed when
                                // uninstalling; installed Features already selected)
};

// Tells a pass whether it may go on; a pass asks between items and returns early when
// the answer is no (a newer request came in, or the dialog is closing).
class ScanControl {
 public:
  virtual bool keepGoing() const = 0;

 protected:
  ~ScanControl() = default;
};

// Receives what the status pass computes, one call per Feature row and one for the
// total; texts are complete, ready to show.
class StatusSink {
 public:
  virtual void featureStatus(int row, const char* sizeText, const char* stateText) = 0;
  virtual void diskSpace(const char* text) = 0;

 protected:
  ~StatusSink() = default;
};

class OptionsModel {
 public:
  virtual bool uninstallMode() const = 0;
  virtual unsigned excludedLanguageMask() const = 0;
  virtual int defaultLanguage() const = 0;
  // The installation directory to show at first (the existing installation's folder
  // in uninstall mode).
  virtual const char* initialDirectory() const = 0;
  // Asked when Install is pressed: null when `directory` may take the installation,
  // else the text that says why not (kept until the next call).
  virtual const char* refusedDirectory(const char* directory) {
    (void)directory;
    return nullptr;
  }

  virtual int featureCount() const = 0;
  // Row `index` with its name in `language` and its initial mark for `directory`.
  virtual void featureRow(int index, int language, const char* directory,
                          FeatureRow& row) const = 0;

  // The first pass: what is installed already. False when it gave up early.
  virtual bool runFileInformationPass(int language, const char* directory,
                                      const ScanControl& control) = 0;
  // The second pass: each Feature's size and state, and the disk space needed for the
  // selection (one flag per Feature row, fixed ones counted as selected). False when it
  // gave up early; what it reported then is not shown.
  virtual bool runStatusPass(const bool* selected, int language, const char* directory,
                             const ScanControl& control, StatusSink& sink) = 0;

 protected:
  ~OptionsModel() = default;
};

}  // namespace installer
