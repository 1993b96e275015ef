// libFuzzer target for the unzip engine. Each input is written as an archive and run
// through what the installer does with one: count every member, count "*.*", read the
// info of each member, extract every member with its folders kept and one member by
// number without them. Whatever the bytes, the engine must not read out of bounds,
// and nothing may appear in the scratch folder but the archive and the destination.
//
// The calls of one input after the first take the member list the thread kept.
//
// Writes are capped through the platform's fault seam (a small archive can claim
// gigabytes): past the cap the disk is "full", which the engine must handle too.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "archive/unzip/unzip.h"
#include "platform/faults.h"
#include "platform/platform.h"

namespace {

void require(bool condition) {
  if (!condition) abort();
}

std::string g_root;     // the scratch folder of this process
std::string g_archive;  // g_root\a.zip
std::string g_destination;

void removeTree(const std::string& path) {
  platform::FindData data;
  platform::Find* find = nullptr;
  if (platform::findFirst((path + "\\*").c_str(), &data, &find) == 0) {
    do {
      const std::string child = path + "\\" + data.name;
      platform::fileSetAttributes(child.c_str(), platform::kAttrNormal);
      if (data.attributes & platform::kAttrDirectory)
        removeTree(child);
      else
        platform::fileDelete(child.c_str());
    } while (platform::findNext(find, &data) == 0);
    platform::findClose(find);
  }
  platform::directoryRemove(path.c_str());
}

// Only the archive and the destination folder may be in the scratch folder.
void requireNothingOutside() {
  platform::FindData data;
  platform::Find* find = nullptr;
  require(platform::findFirst((g_root + "\\*").c_str(), &data, &find) == 0);
  do {
    require(strcmp(data.name, "a.zip") == 0 || strcmp(data.name, "dest") == 0);
  } while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
}

UNZIPCMDSTRUCT record(int32_t function) {
  UNZIPCMDSTRUCT r;
  memset(&r, 0, sizeof r);
  r.structSize = UNZIP_GENERATION_SIZE_3;
  r.Function = function;
  r.lpszZIPFile = g_archive.c_str();
  r.index = -1;
  r.overWriteFlag = 1;
  r.quietFlag = 1;
  r.recurseFlag = 1;
  r.wUnzipSubOptions = UNZIP_REPLACE_READONLY;
  return r;
}

void removeScratch() { removeTree(g_root); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char temp[platform::kMaxPath];
  require(platform::temporaryDirectory(temp, sizeof temp) == 0);
  g_root = std::string(temp) + "veld-unzip-fuzz-" + std::to_string(platform::currentThreadId());
  removeTree(g_root);
  require(platform::directoryCreate(g_root.c_str()) == 0);
  atexit(removeScratch);
  g_archive = g_root + "\\a.zip";
  // Nested, so that a name climbing out of it by up to five levels is still seen.
  g_destination = g_root + "\\dest\\d1\\d2\\d3\\d4";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::File* file = nullptr;
  require(platform::fileOpen(g_archive.c_str(), platform::kOpenWrite, platform::kShareNone, &file) == 0);
  require(platform::fileWrite(file, data, size) == 0);
  require(platform::fileClose(file) == 0);

  UNZIPCMDSTRUCT count = record(UNZIP_COUNTALL);
  const int32_t counted = unzipExecute(&count);
  UNZIPCMDSTRUCT matching = record(UNZIP_COUNTMATCHING);
  matching.lpszFilespec = "*.*";
  require(unzipExecute(&matching) == counted);
  if (counted == 0) require(matching.returnCount == count.returnCount);

  for (int32_t i = 0; counted == 0 && i < count.returnCount && i < 64; ++i) {
    ZipItemInfo info;
    UNZIPCMDSTRUCT get = record(UNZIP_GETINFOBYINDEX);
    get.zInfo = &info;
    get.index = i;
    require(unzipExecute(&get) == 0);
    require(memchr(info.name, 0, sizeof info.name) != nullptr);
  }

  platform::faultFailWrites(48, platform::kErrDiskFull);  // at most 48 pieces of 128 KB
  UNZIPCMDSTRUCT all = record(UNZIP_EXTRACT);
  all.lpszFilespec = "*.*";
  all.lpszDestination = g_destination.c_str();
  unzipExecute(&all);
  platform::faultReset();
  requireNothingOutside();

  platform::faultFailWrites(16, platform::kErrDiskFull);
  UNZIPCMDSTRUCT one = record(UNZIP_EXTRACT);
  one.index = 0;
  one.noDirectoryNamesFlag = 1;
  one.lpszDestination = g_destination.c_str();
  unzipExecute(&one);
  platform::faultReset();
  requireNothingOutside();

  removeTree(g_root + "\\dest");
  // The calls of one input share the thread's kept directory; the next input, which
  // may keep this one's size, end record and time, is read afresh.
  require(unzipEngineDetachThread() == 1);
  return 0;
}
