// libFuzzer target for the install plan and the options dialog's model over it: a file
// list of any bytes, split into feature lines and file lines as the run splits it, its
// rows in two languages, and both passes over a folder that holds nothing.
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "installer/core/plan_options_model.h"

using namespace installer;

namespace {

void require(bool condition) {
  if (!condition) abort();
}

class Always : public ScanControl {
 public:
  bool keepGoing() const override { return true; }
};

class CheckingSink : public StatusSink {
 public:
  explicit CheckingSink(int rows) : rows_(rows) {}
  void featureStatus(int row, const char* sizeText, const char* stateText) override {
    require(row >= 0 && row < rows_ && strlen(sizeText) < kStatusTextSize && strlen(stateText) < kStatusTextSize);
  }
  void diskSpace(const char* text) override { require(strlen(text) < 128); }

 private:
  int rows_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> featureLines, fileLines;
  const char* text = reinterpret_cast<const char*>(data);
  for (size_t at = 0; at < size;) {
    const char* newline = static_cast<const char*>(memchr(text + at, '\n', size - at));
    const size_t next = newline ? static_cast<size_t>(newline - text) + 1 : size;
    std::string line(text + at, next - at);
    if (line[0] == '#') {
      featureLines.push_back(line);
    } else if (line[0] != '$') {
      fileLines.push_back(line);
    }
    at = next;
  }
  InstallPlan plan(featureLines, fileLines);
  const char* directory = "Z:\\veld-plan-fuzz-nothing-here";
  PlanChoice start;
  start.language = 1;
  start.system = systemCodeOf(2, 5, 1);
  start.installDirectory = directory;
  start.programFiles = "Z:\\veld-plan-fuzz-no-program-files";
  PlanOptionsModel model(plan, start, size % 2 == 1, size > 0 ? data[0] : 0);

  const int rows = model.featureCount();
  for (int i = 0; i < rows; ++i) {
    for (int language : {1, 5}) {
      FeatureRow row;
      model.featureRow(i, language, directory, row);
      require(memchr(row.name, '\0', sizeof row.name) != nullptr);
    }
  }
  Always control;
  require(model.runFileInformationPass(1, directory, control));
  std::unique_ptr<bool[]> selected(new bool[rows > 0 ? rows : 1]);
  for (int i = 0; i < rows; ++i) selected[i] = true;
  CheckingSink sink(rows);
  require(model.runStatusPass(selected.get(), 5, directory, control, sink));
  return 0;
}
