/*
 * Answers overwrite questions without a window: the question goes to descriptor 2, and both
 * replacing and renaming are declined.
 */
#include "archive/unzip/overwrite_dialog.h"

#include "platform/platform.h"

namespace unzip {

OverwriteAnswer askOverwrite(const char* question) {
  platform::consoleWrite(2, "Varnok UnZIP Warning!: ");
  platform::consoleWrite(2, question);
  platform::consoleWrite(2, " No\n");
  return kAnswerNo;
}

bool askRenamedPath(char*, size_t) { return false; }

}  // namespace unzip
