/*
 * Implements the fake plan's passes. Each pass counts itself, sets inPass while it runs and waits
 * on hold or deaf. The status pass also records its request under the mutex for lastStatusRequest
 * and reports sizes and states to the sink.
 */
#include "fake_options_model.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

// Copied under the lock, because a status pass may be writing last_ from another thread at the
// same time.
FakeOptionsModel::Request FakeOptionsModel::lastStatusRequest() const {
  std::lock_guard<std::mutex> guard(lock_);
  return last_;
}

void FakeOptionsModel::featureRow(int index, int, const char*, installer::FeatureRow& row) const {
  snprintf(row.name, sizeof row.name, "%s", features[index].name);
  row.parent = features[index].parent;
  row.mark = features[index].mark;
}

// Returns false as soon as the control asks to stop, checking every 10 ms. Once released, it still
// reports whether to keep going.
bool FakeOptionsModel::waitWhileHeld(const installer::ScanControl& control) {
  while (hold.load()) {
    if (!control.keepGoing()) return false;
    Sleep(10);
  }
  return control.keepGoing();
}

bool FakeOptionsModel::runFileInformationPass(int, const char*, const installer::ScanControl& control) {
  ++fileInfoPasses;
  inPass = true;
  bool done = waitWhileHeld(control);
  inPass = false;
  return done;
}

// Row i weighs i + 1 K; the total counts the selected rows.
bool FakeOptionsModel::runStatusPass(const bool* selected, int language, const char* directory,
                                     const installer::ScanControl& control,
                                     installer::StatusSink& sink) {
  ++statusPasses;
  inPass = true;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // selected must hold one flag for each feature.
    last_.selected.assign(selected, selected + features.size());
    last_.language = language;
    last_.directory = directory;
  }
  // A deaf pass never calls keepGoing and reports done even if a stop was asked meanwhile. It then
  // still writes its results to the sink.
  bool wasDeaf = deaf.load();
  while (deaf.load()) Sleep(10);
  bool done = wasDeaf || waitWhileHeld(control);
  unsigned total = 0;
  for (size_t i = 0; i < features.size(); ++i) {
    char size[16];
    snprintf(size, sizeof size, "%u K", static_cast<unsigned>(i + 1));
    sink.featureStatus(static_cast<int>(i), size, selected[i] ? "Up to date" : "Not yet installed");
    if (selected[i]) total += static_cast<unsigned>(i + 1);
  }
  char disk[64];
  snprintf(disk, sizeof disk, "Necessary disk space : %u K", total);
  sink.diskSpace(disk);
  inPass = false;
  return done;
}
