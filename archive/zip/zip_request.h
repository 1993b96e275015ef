// How a program fills a ZIPCOMMAND to put files into an archive, as the builder and
// veldzip both do.
#pragma once
#include <string>
#include <vector>

#include "archive/zip/zip_command.h"

namespace zipengine {

// The item list of `paths`: each path in double quotes, one blank between them.
std::string quotedItemList(const std::vector<std::string>& paths);

// Fills `command` afresh to add the items of `itemList` to the archive at
// `archivePath`: a generation-3 record, compression factor 9, the function ZIP_UPDATE
// when the archive file exists and ZIP_ADD when it does not; every other field 0.
// The record points at both texts, which must outlive its use.
void fillAddCommand(ZIPCOMMAND* command, const char* archivePath, const char* itemList);

}  // namespace zipengine
