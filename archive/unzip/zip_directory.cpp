/*
 * Reads an archive's central directory with the shared reader and turns it into one array of
 * members plus one block of zero-terminated names, converted to ANSI. failFor maps each fault of
 * the shared reader onto this engine's code and detail. ZipDirectory::open closes any earlier
 * archive, then opens and sizes the file. It looks the archive up in the directory cache by an
 * ArchiveState of full path, size, write time and name mode, and reads the directory only when the
 * lookup finds nothing. The ZipDirectory then points into the cache's list, so that list lives as
 * long as the cache holds it, not as long as the ZipDirectory.
 */
#include "archive/unzip/zip_directory.h"

#include <stdlib.h>
#include <string.h>

#include "archive/common/raw_directory.h"
#include "archive/unzip/name_text.h"
#include "archive/unzip/unzip.h"
#include "platform/memory.h"
#include "platform/platform.h"

namespace unzip {

namespace zf = archive::zipformat;

namespace {

// Details used by more than one fault below; open() also reuses kReadProblem.
const char kReadProblem[] = "Problem reading ZIP file";
const char kStartIncorrect[] = "central dir start is incorrect";
const char kSizeIncorrect[] = "central dir size is incorrect";
const char kNoMemory[] = "Error allocating memory from local heap";
const char kWrongCount[] = "wrong count in end of central dir";

// This engine's code and detail for a fault of the shared reader.
int failFor(const archive::RawDirectory& raw, Failure* failure) {
  using archive::DirectoryFault;
  // Several faults share one detail. A missing end record and a cut-short one both mean the file
  // is not a usable archive. A header that is cut short or lacks its signature blames the
  // directory's start when it is the first header (faultEntry 0) and the directory's size
  // otherwise.
  switch (raw.fault) {
    case DirectoryFault::kNoMemory: return failure->set(UNZIP_NO_MEMORY, kNoMemory);
    case DirectoryFault::kReadFailed: return failure->set(UNZIP_NOT_FOUND, kReadProblem);
    case DirectoryFault::kNoEndRecord:
    case DirectoryFault::kEndRecordCutShort: return failure->set(UNZIP_NOT_FOUND, "No valid ZIP file indicated");
    case DirectoryFault::kZip64: return failure->set(UNZIP_BAD_STRUCTURE, "ZIP64 archives are not supported");
    case DirectoryFault::kOtherDisks: return failure->set(UNZIP_MULTI_DISK, nullptr);
    case DirectoryFault::kOffsetPastStart:
    case DirectoryFault::kNoDirectoryAtStart: return failure->set(UNZIP_BAD_STRUCTURE, kStartIncorrect);
    case DirectoryFault::kHeaderCutShort:
    case DirectoryFault::kHeaderSignature:
      return failure->set(UNZIP_BAD_STRUCTURE, raw.faultEntry == 0 ? kStartIncorrect : kSizeIncorrect);
    case DirectoryFault::kWrongCount: return failure->set(UNZIP_BAD_STRUCTURE, kWrongCount);
    default: return failure->set(UNZIP_BAD_STRUCTURE, kSizeIncorrect);  // too large, or a header overruns it
  }
}

// Reads the archive's central directory into list. 0 or the failure code.
int readMembers(archive::ArchiveSource& source, bool ansiNames, MemberList* list, Failure* failure) {
  // This engine lets the directory stand apart from the end record, and treats archives on other
  // disks or needing ZIP64 as faults instead of reading them.
  archive::DirectoryRules rules;
  rules.directoryMayStandApart = true;
  rules.refuseOtherDisks = true;
  rules.refuseZip64 = true;
  archive::RawDirectory raw;
  if (archive::readRawDirectory(source, rules, &raw) != archive::DirectoryFault::kNone) return failFor(raw, failure);
  // More members than the end record can count take ZIP64, which this engine refuses.
  if (raw.count != raw.statedCount) return failure->set(UNZIP_BAD_STRUCTURE, kWrongCount);

  // One block holds every name, each with its terminating zero; names of 5 and 8 bytes need 15
  // bytes.
  size_t nameBytes = 0;
  for (uint32_t i = 0; i < raw.count; ++i) nameBytes += raw.headers[i].nameLength + 1u;
  // An empty archive still asks for one byte, so a null result can only mean that memory is short.
  Member* members = static_cast<Member*>(platform::memoryAllocate(raw.count ? raw.count * sizeof(Member) : 1));
  char* names = static_cast<char*>(platform::memoryAllocate(nameBytes ? nameBytes : 1));
  if (!members || !names) {
    // Either allocation may have succeeded, so both are released before the failure is reported.
    platform::memoryFree(members), platform::memoryFree(names);
    return failure->set(UNZIP_NO_MEMORY, kNoMemory);
  }
  size_t nameOffset = 0;
  for (uint32_t i = 0; i < raw.count; ++i) {
    const archive::CentralHeader& h = raw.headers[i];
    Member& m = members[i];
    // The local offset is shifted by raw.shift, the preamble the reader found, so it counts from
    // the file's start.
    m = Member{h.localOffset + raw.shift, h.compressedSize, h.uncompressedSize, h.crc, h.externalAttributes,
               h.versionMadeBy, h.flags, h.method, h.dosTime, h.dosDate, static_cast<uint32_t>(nameOffset), 0};
    // A zero byte inside a stored name ends it: the rest is never part of a path.
    char* stored = names + nameOffset;
    memcpy(stored, raw.name(i), h.nameLength);
    stored[h.nameLength] = '\0';
    // Host 3 in the high byte of versionMadeBy marks a member made on Unix, which the name
    // conversion takes into account.
    const bool madeOnUnix = m.versionMadeBy >> 8 == 3;
    // The converted length is kept, but the next name still starts after the stored length plus
    // its zero, matching the sizing loop above.
    m.nameLength = static_cast<uint32_t>(storedNameToAnsi(stored, m.flags & zf::kFlagUtf8, madeOnUnix, ansiNames));
    nameOffset += h.nameLength + 1u;
  }
  // The list is filled only once every member is built, so a failure above leaves it untouched.
  list->centralStart = raw.centralStart;
  list->count = raw.count;
  list->members = members;
  list->names = names;
  list->endPosition = raw.endPosition;
  memcpy(list->endRecord, raw.endRecord, sizeof list->endRecord);
  return 0;
}

}  // namespace

// close() runs first, so reopening drops the previous file; the previous member list stays with
// the cache.
int ZipDirectory::open(const char* path, const char* fullPath, bool ansiNames, DirectoryCache* cache,
                       Failure* failure) {
  close();
  if (platform::fileOpen(path, platform::kOpenRead, platform::kShareRead, &file) != 0) {
    file = nullptr;
    return failure->set(UNZIP_NOT_FOUND, "Problem opening ZIP file");
  }
  // A failed size query leaves the file open; close() or the destructor releases it.
  if (platform::fileSize(file, &fileSize) != 0) return failure->set(UNZIP_NOT_FOUND, kReadProblem);
  archive::FileSource source(file, fileSize);
  ArchiveState state = {fullPath, fileSize, {}, ansiNames};
  // Without a write time the archive cannot be matched reliably, so the cache is not searched and
  // the fresh list is stored without a key.
  const bool timeKnown = platform::fileLastWriteTime(file, &state.lastWrite) == 0;
  const MemberList* list = timeKnown ? cache->find(state, source) : nullptr;
  if (!list) {
    MemberList fresh;
    // A failed read clears the whole cache, so no list from an earlier archive outlives the
    // failure.
    if (int code = readMembers(source, ansiNames, &fresh, failure)) {
      cache->clear();
      return code;
    }
    // replace() takes over the fresh list and returns the one this directory points into.
    list = cache->replace(&fresh, timeKnown ? &state : nullptr);
  }
  centralStart = list->centralStart;
  count = list->count;
  members = list->members;
  names = list->names;
  return 0;
}

// Only the file is closed; members and names are forgotten, not freed, because the cache owns
// them.
void ZipDirectory::close() {
  if (file) platform::fileClose(file);
  file = nullptr;
  members = nullptr;
  names = nullptr;
  count = 0;
  fileSize = centralStart = 0;
}

}  // namespace unzip
