/*
 * These are the unzip operations run on an already opened archive: counting all or matching
 * members, describing one member, and extraction by item list or by index. Each one reads
 * call->archive, writes its result into call->command (returnCount, the info record) and records
 * failures in call->failure. Because Failure keeps only the first code, a later set with another
 * text returns the earlier failure unchanged. Extraction walks the members through extractMember,
 * which is where the per-member failures and skips come from. Skips are collected in call->skipped
 * and reported only at the end.
 */
#include "archive/unzip/functions.h"

#include <string.h>

#include "archive/common/diagnostic_log.h"
#include "archive/common/item_list.h"
#include "archive/common/path_text.h"
#include "archive/common/zip_format.h"
#include "archive/unzip/call.h"
#include "archive/unzip/extract_member.h"
#include "archive/unzip/filespec.h"
#include "archive/unzip/target_path.h"
#include "platform/path_shape.h"

namespace unzip {
namespace {

// Whether member i takes part in counting and indexing (wUnzipSubOptions bit 4).
bool counted(const Call& call, uint32_t i) {
  // With the 8.3 sub-option, members whose stored path is not plain 8.3 are left out of counts and
  // indexes.
  return !call.subOption(UNZIP_ONLY_8_3_NAMES) || isPlain83Path(call.archive.name(i));
}

// The item list must hold at least one item and balanced quotes.
int checkFilespec(Call* call) {
  const char* list = call->command.lpszFilespec;
  if (!archive::quotesBalanced(list)) return call->failure.set(UNZIP_SYNTAX, "Double Quotes mismatched.");
  archive::ItemListReader items(list);
  // Only whether next finds an item matters here; the text it copies is never used, so a tiny
  // buffer is enough.
  char item[4];
  if (!items.next(item, sizeof item)) return call->failure.set(UNZIP_SYNTAX, "ZIP filename or filespec empty");
  return 0;
}

// Members an item list selects: matching, counted, and not a directory member when
// noDirectoryItemsFlag asks to skip those.
bool selected(const Call& call, const Filespec& filespec, uint32_t i) {
  const char* name = call.archive.name(i);
  // The *name test keeps strlen(name) - 1 from wrapping on an empty name; a trailing "/" marks a
  // directory member.
  if (call.command.noDirectoryItemsFlag && *name && name[strlen(name) - 1] == '/') return false;
  return counted(call, i) && filespec.matches(name);
}

// The member named by `index`, checked.
int checkIndex(Call* call, const char* detail) {
  const int32_t index = call->command.index;
  // A negative index is refused before the unsigned cast, which would otherwise turn it into a
  // huge value.
  if (index < 0 || static_cast<uint32_t>(index) >= call->archive.count)
    return call->failure.set(UNZIP_BAD_INDEX, detail);
  if (!counted(*call, static_cast<uint32_t>(index)))
    return call->failure.set(UNZIP_SYNTAX, "Index references Long File Name.");
  return 0;
}

void twoDigits(unsigned value, char* out) {
  // Only the last two decimal digits are written: 123 gives "23", 7 gives "07".
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

void fillInfo(const Call& call, uint32_t i, ZipItemInfo* info) {
  const Member& m = call.archive.members[i];
  const char* name = call.archive.name(i);
  memset(info, 0, sizeof *info);
  info->index = static_cast<uint16_t>(i);
  info->uncompressedSize = m.uncompressedSize;
  info->compressedSize = m.compressedSize;
  info->method = m.method;
  info->flags = m.flags;
  // Set for any name containing "/", so for a member stored in a folder as well as for a directory
  // member.
  info->folderFlag = strchr(name, '/') ? 1 : 0;
  info->crc = m.crc;
  // "%02u/%02u/%02u  %02u:%02u": month, day, year, hour, minute.
  char* d = info->dateTime;
  // DOS date fields: bits 5-8 hold the month, bits 0-4 the day, and bits 9-15 the years after
  // 1980, which are printed modulo 100.
  twoDigits((m.dosDate >> 5) & 15, d);
  d[2] = '/';
  twoDigits(m.dosDate & 31, d + 3);
  d[5] = '/';
  twoDigits((1980 + (m.dosDate >> 9)) % 100, d + 6);
  d[8] = d[9] = ' ';
  // DOS time fields: bits 11-15 hold the hour and bits 5-10 the minute.
  twoDigits(m.dosTime >> 11, d + 10);
  d[12] = ':';
  twoDigits((m.dosTime >> 5) & 63, d + 13);
  archive::copyText(name, info->name, sizeof info->name);
  // Bits 0-14 copy the external attributes, bit 15 marks an encrypted member, and bit 16 marks a
  // name that is not plain 8.3.
  info->attributes = (m.externalAttributes & 0x7FFF) | (m.flags & archive::zipformat::kFlagEncrypted ? 0x8000 : 0) |
                     (isPlain83Path(name) ? 0 : 0x10000);
  // DOS time keeps seconds in two-second units: a stored 29 gives 58.
  info->seconds = (m.dosTime & 31) * 2u;
}

// Destination checks of an extraction (47).
int checkDestination(Call* call) {
  const char* destination = call->command.lpszDestination;
  if (!destination) return call->failure.set(UNZIP_SYNTAX, "Destination path not provided");
  if (strlen(destination) < 2) return call->failure.set(UNZIP_SYNTAX, "Destination path not complete");
  char path[platform::kMaxPath];
  archive::copyRecordPath(destination, path, sizeof path);
  // A relative or rooted path without a drive or server is refused, after the record's path has
  // been copied into a bounded buffer.
  if (!platform::namesDriveOrServer(path)) return call->failure.set(UNZIP_SYNTAX, "Destination path must include drive letter");
  return 0;
}

// The end of an extraction that went through: a skipped member is the call's result.
int finishExtraction(Call* call) {
  // returnCount is set even when a skip decides the result, so it still counts the members
  // actually written.
  call->command.returnCount = call->extracted;
  // A skipped member turns a finished extraction into 49 with its detail; an earlier recorded
  // failure would still win.
  if (call->skipped.failed()) return call->failure.set(call->skipped.code, call->skipped.detail);
  return 0;
}

int extractByList(Call* call) {
  if (int code = checkFilespec(call)) return code;
  const Filespec filespec(call->command.lpszFilespec, call->command.recurseFlag != 0);
  uint32_t total = 0;
  // This first pass gives the total used in "Item n of total" and in the major percentage; each
  // bool adds 0 or 1.
  for (uint32_t i = 0; i < call->archive.count; ++i) total += selected(*call, filespec, i);
  if (total == 0) return call->failure.set(UNZIP_NO_FILES, "No items match filespec");

  uint32_t number = 0;
  for (uint32_t i = 0; i < call->archive.count; ++i) {
    if (!selected(*call, filespec, i)) continue;
    ++number;
    char text[64];
    size_t length = archive::copyText("Item ", text, sizeof text);
    length += archive::formatDecimal(number, text + length);
    length += archive::copyText(" of ", text + length, sizeof text - length);
    archive::formatDecimal(total, text + length);
    // A nonzero answer from the status callback stops the whole list as a user cancel.
    if (archive::reportStatus(call->command.lpMajorStatus, call->command.lpMajorUserData, text,
                              archive::majorPercent(number, total), call->convention, call->display))
      return call->failure.set(UNZIP_USER_CANCELLED, nullptr);
    const int result = extractMember(call, i);
    // A skipped member does not stop the list; it is only reported at the end.
    if (result == 0 || result == UNZIP_SKIPPED) continue;
    if (result == UNZIP_APP_CANCELLED || result == UNZIP_USER_CANCELLED) return call->failure.set(result, nullptr);
    // When extractMember already recorded its failure, set returns that code and detail, and this
    // text is not used.
    return call->failure.set(result, "Problem extracting file(s)");
  }
  return finishExtraction(call);
}

int extractByIndex(Call* call) {
  // Without an item list, a negative index means neither way of choosing members was given.
  if (call->command.index < 0) return call->failure.set(UNZIP_SYNTAX, "Item list not provided");
  if (int code = checkIndex(call, "Index is too high")) return code;
  const int result = extractMember(call, static_cast<uint32_t>(call->command.index));
  // A skip (49) falls through to finishExtraction, which reports it after setting returnCount.
  if (result != 0 && result != UNZIP_SKIPPED) return call->failure.set(result, nullptr);
  return finishExtraction(call);
}

}  // namespace

int countAll(Call* call) {
  int32_t count = 0;
  for (uint32_t i = 0; i < call->archive.count; ++i) count += counted(*call, i);
  call->command.returnCount = count;
  return 0;
}

int countMatching(Call* call) {
  // A null list gives 11 here, while an empty or unbalanced list gives 47 from checkFilespec.
  if (!call->command.lpszFilespec) return call->failure.set(UNZIP_NO_FILES, "ZIP filename or filespec not provided");
  if (int code = checkFilespec(call)) return code;
  const Filespec filespec(call->command.lpszFilespec, call->command.recurseFlag != 0);
  int32_t count = 0;
  for (uint32_t i = 0; i < call->archive.count; ++i) count += selected(*call, filespec, i);
  call->command.returnCount = count;
  return 0;
}

int infoByIndex(Call* call) {
  ZipItemInfo* info = call->command.zInfo;
  // The extended record has the same layout in this engine.
  ZipItemInfo* extended = static_cast<ZipItemInfo*>(call->command.pZipInfoEx);
  // Both pointers set, or neither, is refused: exactly one record must receive the info.
  if ((info != nullptr) == (extended != nullptr)) return call->failure.set(UNZIP_SYNTAX, nullptr);
  if (int code = checkIndex(call, "Specified index is out of range")) return code;
  fillInfo(*call, static_cast<uint32_t>(call->command.index), info ? info : extended);
  return 0;
}

int extract(Call* call) {
  // Testing writes no files, so the destination is checked only for a real extraction.
  if (!call->command.testFlag) {
    if (int code = checkDestination(call)) return code;
  }
  // An item list takes precedence; index is used only when lpszFilespec is null.
  return call->command.lpszFilespec ? extractByList(call) : extractByIndex(call);
}

}  // namespace unzip
