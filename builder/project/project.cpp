// The Project's state: title, filter, selection, close.
#include "project.h"

#include <cstdio>

#include "strings/texts.h"

namespace builder {

// One filter flag exists per possible language row, all off at first. The table never has more
// than kMaxRows rows, so each row index is in range.
Project::Project()
    : root_(new XmlNode()),
      languages_(LanguageTable::builtIn()),
      languageFilter_(LanguageTable::kMaxRows, false) {}

Project::~Project() = default;

std::string Project::title() const {
  std::string title = "VeldSetup V1.002";
  // A closed project shows the program name alone. An open one without a path shows the no-name
  // text.
  if (open_) title += " " + (path_.empty() ? std::string(texts::text(kTextNoName)) : path_);
  return title;
}

void Project::setLanguageFilter(int row, bool on) {
  if (row >= 0 && row < static_cast<int>(languageFilter_.size())) languageFilter_[row] = on;
}

bool Project::languageFilter(int row) const {
  return row >= 0 && row < static_cast<int>(languageFilter_.size()) && languageFilter_[row];
}

void Project::setFeatureSelection(const std::vector<bool>& selected) { featureSelection_ = selected; }

// The lists and the features pointer all point into the tree, so they are dropped. The path and
// the tree are left as they are.
void Project::close() {
  featureRows_.clear();
  fileRows_.clear();
  featureSelection_.clear();
  csFiles_ = nullptr;
  modified_ = false;
  open_ = false;
}

unsigned GeneralSettings::disabledMask() const {
  unsigned mask = 0;
  for (size_t row = 0; row < disabledLanguages.size(); ++row)
    if (disabledLanguages[row]) mask |= 1u << (row % 32);
  return mask;
}

void GeneralSettings::setDisabledMask(unsigned mask, int rows) {
  disabledLanguages.assign(rows > 0 ? rows : 0, false);
  // A zero or negative count leaves an empty list. Rows above 31 read the bit of row % 32,
  // mirroring disabledMask.
  for (int row = 0; row < rows; ++row) disabledLanguages[row] = (mask >> (row % 32)) & 1u;
}

}  // namespace builder
