// The zip engine's per-thread state: the options of the running call, reset to the
// defaults at the start of every call, and the entry list kept after a successful
// ZIP_ADD for the next call on the same archive.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "archive/common/engine_threads.h"
#include "archive/zip/zip_command.h"
#include "archive/zip/zip_entry.h"
#include "platform/platform.h"

namespace zipengine {

constexpr const char* kDefaultStoreSuffixes = ".Z:.zip:.zoo:.arc:.lzh:.arj";

struct Settings {
  int function = ZIP_ADD;
  std::string archivePath;         // quotes dropped, "\" separators
  int level = 6;                   // deflate level 1..9; 0 stores everything
  bool storeSuffixesInForce = true;
  std::string storeSuffixes = kDefaultStoreSuffixes;
  bool recurse = false;
  bool storePaths = true;          // false: only the last name component
  bool relativePaths = false;      // names relative to the item's directory
  bool directoryEntries = true;
  bool includeHidden = false;
  bool dosify = false;
  bool ansiNames = false;          // keep names ANSI, made by an NTFS host
  bool minorCancel = false;
  std::string tempDirectory;       // empty: the archive's own directory
  std::string progressTitle = "Compress Progress";
};

// The entry list of the last archive a ZIP_ADD wrote, valid while the archive's
// last-write time and size are what they were.
struct EntryListCache {
  bool valid = false;
  std::string path;
  platform::FileTime time{};
  uint64_t size = 0;
  uint64_t preambleSize = 0;
  std::string comment;
  std::vector<ZipEntry> entries;

  void clear() {
    valid = false;
    path.clear();
    comment.clear();
    std::vector<ZipEntry>().swap(entries);
  }
};

struct ZipEngineContext : archive::EngineContext {
  Settings settings;
  EntryListCache cache;
};

}  // namespace zipengine
