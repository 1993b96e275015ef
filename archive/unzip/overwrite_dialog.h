// The question the engine asks before it replaces an existing file, when no caller
// callback answered it: a modal "Varnok UnZIP Warning!" dialog with the buttons
// Yes, Yes to All, Rename, No and Cancel. Rename then asks for the new path in a
// "Varnok Rename Request" file dialog.
//
// Linux has no window system here: the question goes to the standard error stream
// and the answer is No (and a rename request is cancelled), so that no file is
// replaced without a person saying so.
#pragma once
#include <stddef.h>

namespace unzip {

enum OverwriteAnswer {
  kAnswerYes,
  kAnswerYesToAll,
  kAnswerRename,
  kAnswerNo,
  kAnswerCancel,
};

OverwriteAnswer askOverwrite(const char* question);

// The path to extract to instead, from the file dialog. path (size bytes) holds the
// current target on entry. False when the dialog is cancelled.
bool askRenamedPath(char* path, size_t size);

}  // namespace unzip
