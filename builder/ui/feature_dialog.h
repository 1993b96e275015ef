// The Feature dialog: name, parent (new Features only), "Always installed", "Installed
// by default" and the two reboot boxes. OK stays disabled while the name is empty.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "builder/project/project.h"

namespace builder {

struct FeatureDialogData {
  std::string name;
  int parentRow = -1;  // -1: a top-level Feature
  bool always = false;
  bool byDefault = true;
  bool rebootIfInstalled = false;
  bool rebootIfUninstalled = false;
  bool isNew = true;   // the parent of an existing Feature cannot change
};

// Runs the dialog modally over `rows` (the main feature list, whose top-level rows are
// the possible parents). True on OK, with `data` holding the dialog's values.
bool runFeatureDialog(HWND owner, FeatureDialogData& data, const std::vector<FeatureListEntry>& rows);

}  // namespace builder
