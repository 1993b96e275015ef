/*
 * Builds the item list and the generation-3 add request a program hands to the engine.
 */
#include "archive/zip/zip_request.h"

#include <string.h>

#include "platform/platform.h"

namespace zipengine {

// For example, {"a b", "c"} gives "a b" and "c" each in double quotes with one blank between; an
// empty vector gives an empty string.
std::string quotedItemList(const std::vector<std::string>& paths) {
  std::string items;
  for (const std::string& path : paths) {
    if (!items.empty()) items += ' ';
    items += '"';
    items += path;
    items += '"';
  }
  return items;
}

void fillAddCommand(ZIPCOMMAND* command, const char* archivePath, const char* itemList) {
  memset(command, 0, sizeof *command);
  command->structSize = ZIPCOMMAND_SIZE_GEN3;
  uint32_t attributes = 0;
  // A successful attribute read means something exists at the path.
  command->Function = platform::fileAttributes(archivePath, &attributes) == 0 ? ZIP_UPDATE : ZIP_ADD;
  command->lpszZIPFile = archivePath;
  command->lpszItemList = itemList;
  command->compFactor = ZIP_FACTOR_BEST;
}

}  // namespace zipengine
