// A plan for the options dialog's tests: a few Feature rows, and passes that the test
// can hold open (a held pass waits, asking keepGoing every 10 ms, until released) or
// hold deaf (the status pass waits without asking keepGoing at all). It counts its
// passes and keeps what each was asked.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "installer/core/options_model.h"

struct FakeFeature {
  const char* name;
  int parent;
  installer::FeatureMark mark;
};

class FakeOptionsModel : public installer::OptionsModel {
 public:
  bool uninstall = false;
  unsigned mask = 0;
  int defaultLang = 1;
  std::string directory = "C:\\Product";
  std::vector<FakeFeature> features;

  std::atomic<bool> hold{false};         // passes wait while set
  std::atomic<bool> deaf{false};         // status passes wait, not listening, while set
  std::atomic<int> fileInfoPasses{0};    // started
  std::atomic<int> statusPasses{0};      // started
  std::atomic<bool> inPass{false};

  // What the last status pass was asked.
  struct Request {
    std::vector<bool> selected;
    int language = 0;
    std::string directory;
  };
  Request lastStatusRequest() const;

  bool uninstallMode() const override { return uninstall; }
  unsigned excludedLanguageMask() const override { return mask; }
  int defaultLanguage() const override { return defaultLang; }
  const char* initialDirectory() const override { return directory.c_str(); }
  int featureCount() const override { return static_cast<int>(features.size()); }
  void featureRow(int index, int language, const char* directory,
                  installer::FeatureRow& row) const override;
  bool runFileInformationPass(int language, const char* directory,
                              const installer::ScanControl& control) override;
  bool runStatusPass(const bool* selected, int language, const char* directory,
                     const installer::ScanControl& control, installer::StatusSink& sink) override;

 private:
  bool waitWhileHeld(const installer::ScanControl& control);

  mutable std::mutex lock_;
  Request last_;
};
