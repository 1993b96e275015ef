// What the options dialog hands to the install walk: the choice the passes were run
// with (language, system, installation folder), the Features the user selected, and
// whether Uninstall was pressed. The plan itself stays with the run that made it.
#pragma once
#include <vector>

#include "installer/core/install_plan.h"

namespace installer {

struct InstallRequest {
  PlanChoice choice;
  std::vector<Selection> selection;  // one per Feature; kFixed counts as selected
  bool uninstallAll = false;         // Uninstall was pressed: every Feature goes
  bool upgradeWarning = false;       // a selected Feature was found "Must be updated"
};

}  // namespace installer
