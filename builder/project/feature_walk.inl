// The pre-order walk over Features, shared by the feature list and the build.
// A Feature's members are its own children: `installation-item` children are its
// sub-features, in document order, wherever they stand among its `files` elements.
#pragma once
#include "tree.h"

namespace builder {

namespace feature_walk_detail {

template <typename Visit>
void walkSiblings(XmlNode* first, int parentRow, int& nextRow, Visit& visit) {
  for (XmlNode* feature = first; feature; feature = feature->nextSibling()) {
    if (feature->name != "installation-item") continue;
    if (!feature->attributeValue("name")) return;  // ends this Feature and its followers
    const int row = nextRow++;
    visit(feature, row, parentRow);
    for (int i = 0; i < feature->childCount(); ++i) {
      if (feature->child(i)->name == "installation-item") {
        walkSiblings(feature->child(i), row, nextRow, visit);
        break;
      }
    }
  }
}

}  // namespace feature_walk_detail

template <typename Visit>
void walkFeatures(XmlNode* container, Visit&& visit) {
  int nextRow = 0;
  if (container)
    feature_walk_detail::walkSiblings(findNode(container, "installation-item"), -1, nextRow, visit);
}

}  // namespace builder
