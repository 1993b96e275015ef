// The feature list and the Feature operations: add, edit, delete, move.
#include "project.h"

namespace builder {

namespace {

// rowText adds this prefix once, whatever the depth, so a sub-feature of a sub-feature is indented
// exactly like its parent.
const char* const kSubFeaturePrefix = "          ";  // ten spaces, at every depth

// "always" wins over "byDefault": (true, any) gives "3", (false, true) gives "2", (false, false)
// gives "0".
std::string flagsText(bool always, bool byDefault) { return always ? "3" : byDefault ? "2" : "0"; }

// Only a top-level row (parentRow -1) shows the bare name; every other row gets the one prefix.
std::string rowText(const std::string& name, int parentRow) {
  return parentRow == -1 ? name : kSubFeaturePrefix + name;
}

// Returns the first installation-item child or null; callers then follow nextSibling from it,
// skipping siblings of other names.
XmlNode* firstSubFeature(XmlNode* feature) {
  for (int i = 0; i < feature->childCount(); ++i)
    if (feature->child(i)->name == "installation-item") return feature->child(i);
  return nullptr;
}

// The Features from `first` on at its level, with their sub-features.
unsigned countFeatures(XmlNode* first) {
  unsigned count = 0;
  for (XmlNode* feature = first; feature; feature = feature->nextSibling())
    if (feature->name == "installation-item") count += 1 + countFeatures(firstSubFeature(feature));
  return count;
}

// At each level the first Feature without a name attribute ends the walk; countFeatures(feature)
// then counts it and every later sibling with their sub-features. Siblings A (named), B (no name,
// no subs), C (named, one sub) give 3.
unsigned leftOutFrom(XmlNode* first) {
  unsigned count = 0;
  for (XmlNode* feature = first; feature; feature = feature->nextSibling()) {
    if (feature->name != "installation-item") continue;
    if (!feature->attributeValue("name")) return count + countFeatures(feature);
    count += leftOutFrom(firstSubFeature(feature));
  }
  return count;
}

}  // namespace

unsigned featuresLeftOut(XmlNode* container) {
  // A null container counts 0.
  return container ? leftOutFrom(findNode(container, "installation-item")) : 0;
}

// Rebuilds the rows from the tree in walk order and clears the selection to one false flag per
// row, so any earlier selection is lost.
void Project::listFeatures() {
  featureRows_.clear();
  walkFeatures(csFiles_, [this](XmlNode* feature, int, int parentRow) {
    featureRows_.push_back(
        FeatureListEntry{feature, parentRow, rowText(attributeOr(feature, "name"), parentRow)});
  });
  featureSelection_.assign(featureRows_.size(), false);
}

int Project::addFeature(int parentRow, const std::string& name, bool always, bool byDefault) {
  XmlNode* parent = csFiles_;
  // -1 adds a top-level Feature under csFiles_; any other value must be an existing row.
  if (parentRow != -1) {
    if (parentRow < 0 || parentRow >= static_cast<int>(featureRows_.size())) return -1;
    parent = featureRows_[parentRow].feature;
  }
  if (!parent) return -1;
  XmlNode* feature = parent->appendChild(XmlNode::create("installation-item"));
  feature->setAttribute("name", name);
  feature->setAttribute("description", "");
  feature->setAttribute("flags", flagsText(always, byDefault));
  modified_ = true;
  // Rows shift after the insert, so both lists are rebuilt; the selection is cleared, so
  // listFileSets lists no file rows until a Feature is selected again.
  listFeatures();
  listFileSets();
  for (size_t row = 0; row < featureRows_.size(); ++row)
    if (featureRows_[row].feature == feature) return static_cast<int>(row);
  return -1;  // not listed: an earlier sibling without a name ends the list
}

// Changes attributes in place without relisting: row indexes and the selection stay, and only the
// row's text is updated.
int Project::editFeature(int row, const std::string& name, bool always, bool byDefault,
                         bool rebootIfInstalled, bool rebootIfUninstalled) {
  if (row < 0 || row >= static_cast<int>(featureRows_.size())) return -1;
  FeatureListEntry& entry = featureRows_[row];
  entry.feature->setAttribute("name", name);
  entry.feature->setAttribute("flags", flagsText(always, byDefault));
  entry.feature->setAttribute("rebootifinstalled", rebootIfInstalled ? "1" : "0");
  entry.feature->setAttribute("rebootifuninstalled", rebootIfUninstalled ? "1" : "0");
  entry.text = rowText(name, entry.parentRow);
  modified_ = true;
  return 0;
}

int Project::deleteFeature(int row) {
  if (row < 0 || row >= static_cast<int>(featureRows_.size())) return -1;
  XmlNode* feature = featureRows_[row].feature;
  // -1 when the Feature has no parent or removeChild refuses it; its sub-features and FileSets go
  // with it.
  if (!feature->parent || !feature->parent->removeChild(feature)) return -1;
  modified_ = true;
  listFeatures();
  listFileSets();
  return 0;
}

namespace {

// The row a Feature swaps with: for a top-level Feature the nearest top-level row in
// that direction, for a sub-feature only the adjacent row, when it has the same parent.
int neighbourRow(const std::vector<FeatureListEntry>& rows, int row, bool up) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return -1;
  const int parentRow = rows[row].parentRow;
  const int step = up ? -1 : 1;
  // Rows [A top, A1 under A, B top]: B up skips A1 and stops at A (row 0); A1 down meets B, a
  // different parentRow, and stops at once with -1.
  for (int other = row + step; other >= 0 && other < static_cast<int>(rows.size()); other += step) {
    if (rows[other].parentRow == parentRow)
      return rows[other].feature->parent == rows[row].feature->parent ? other : -1;
    if (parentRow != -1) break;
  }
  return -1;
}

}  // namespace

// The same test moveFeature makes, without changing anything.
bool Project::canMoveFeature(int row, bool up) const { return neighbourRow(featureRows_, row, up) != -1; }

int Project::moveFeature(int row, bool up) {
  const int other = neighbourRow(featureRows_, row, up);
  if (other == -1) return -1;
  XmlNode* feature = featureRows_[row].feature;
  // The two siblings swap places in the tree; the rows are then rebuilt from it.
  feature->parent->swapChildren(feature, featureRows_[other].feature);
  modified_ = true;
  listFeatures();
  int newRow = -1;
  for (size_t i = 0; i < featureRows_.size(); ++i)
    if (featureRows_[i].feature == feature) newRow = static_cast<int>(i);
  // listFeatures cleared the selection, so only the moved Feature is selected, and listFileSets
  // then shows its FileSets.
  if (newRow >= 0) featureSelection_[newRow] = true;
  listFileSets();
  return newRow;
}

}  // namespace builder
