// The File(s) dialog: path, kind, destination, languages, Feature, shortcut, launches
// and operating systems of one FileSet. OK stays disabled until the path is a full path,
// a Feature is chosen and the path's file part holds a wildcard exactly for a group.
#pragma once
#include <windows.h>

#include <vector>

#include "builder/project/project.h"

namespace builder {

// Runs the dialog modally. `featureRow` is the FileSet's Feature row (-1 none); for an
// existing FileSet (`isNew` false) it cannot change and neither can the kind. True on
// OK, with `fields` and `featureRow` holding the dialog's values.
bool runFileSetDialog(HWND owner, FileSetFields& fields, int& featureRow, bool isNew,
                      const std::vector<FeatureListEntry>& rows, const LanguageTable& languages);

}  // namespace builder
