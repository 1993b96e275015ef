/*
 * Prints engine messages on the error stream as "caption: text" lines, answering each with IDOK,
 * and resolves command-line arguments to full paths, failing on any nonzero platform result.
 */
#include "archive/tools/console.h"

#include "archive/common/message_display.h"
#include "platform/platform.h"

int32_t ARCHIVE_CALLBACK printMessage(uint32_t type, uint32_t, int32_t, int32_t, char* text, const char* caption,
                                      void*) {
  if (type == archive::kMessageTextLookup) return 0;  // keep every text as it is
  std::string line = std::string(caption) + ": " + text;
  // Adds a newline only when the text lacks one, so each message ends exactly one line.
  if (line.empty() || line.back() != '\n') line += '\n';
  platform::consoleWrite(2, line.c_str());
  return IDOK;
}

bool fullPathOf(const char* argument, std::string* out) {
  char full[platform::kMaxPath * 8];
  if (platform::argumentFullPath(argument, full, sizeof full) != 0) return false;
  *out = full;
  return true;
}
