#include "archive/unzip/extract_member.h"

#include "archive/common/diagnostic_log.h"
#include "archive/common/dos_time.h"
#include "archive/common/path_text.h"
#include "archive/common/zip_format.h"
#include "archive/unzip/call.h"
#include "archive/unzip/folders.h"
#include "archive/unzip/target_path.h"

namespace unzip {

namespace zf = archive::zipformat;

namespace {

constexpr uint32_t kAttrVolume = 0x08;
constexpr uint32_t kKeptAttributes = 0x27;  // read-only, hidden, system, archive
const char kUnsafeDetail[] = "unsafe member name refused: ";
constexpr size_t kTextSize = platform::kMaxPath + 80;

const char kSelfDetail[] =
    "You are trying to unzip from this ZIP file on top of itself, which is not permitted. \nSkipping this item...";

void join(char* out, size_t size, const char* a, const char* b) {
  size_t length = archive::copyText(a, out, size);
  archive::copyText(b, out + length, size - length);
}

bool madeOnWindows(const Member& m) {
  const unsigned host = m.versionMadeBy >> 8;
  return host == 0 || host == 11 || host == 14;  // MS-DOS, NTFS, VFAT
}

// Where the data of one member goes while it is decoded.
struct Output {
  Call* call;
  platform::File* file;  // null when testing
  const char* target;
  const char* itemText;
  uint64_t done;
  uint64_t total;
};

int writeData(void* context, const uint8_t* data, size_t size) {
  Output* out = static_cast<Output*>(context);
  Call* call = out->call;
  if (out->file) {
    if (int result = platform::fileWrite(out->file, data, size))
      return call->failure.set(result == platform::kErrDiskFull ? UNZIP_DISK_FULL : UNZIP_CREATE_FAILED, nullptr,
                               out->target);
  }
  out->done += size;
  if (archive::reportStatus(call->command.lpMinorStatus, call->command.lpMinorUserData, out->itemText,
                            archive::minorPercent(out->done, out->total), call->convention, call->display))
    return call->failure.set(UNZIP_APP_CANCELLED, nullptr);
  return 0;
}

// The member's DOS time as a UTC file time (read as local time, as Windows does).
platform::FileTime memberTime(const Member& m) {
  platform::FileTime local;
  archive::fileTimeFromDos(archive::DosDateTime{m.dosDate, m.dosTime}, &local);
  return platform::toUtcFileTime(local);
}

uint32_t dosStamp(uint16_t date, uint16_t time) { return static_cast<uint32_t>(date) << 16 | time; }

// Freshen and update: whether the member is newer than the target (or the target is
// missing and update allows it).
bool wantedByDate(const Call& call, const Member& m, bool exists, platform::FileTime targetUtc) {
  if (!exists) return call.command.updateFlag != 0;
  archive::DosDateTime target;
  archive::dosFromFileTime(platform::toLocalFileTime(targetUtc), &target);
  return dosStamp(target.date, target.time) < dosStamp(m.dosDate, m.dosTime);
}

bool isArchiveItself(const Call& call, const char* target) {
  char full[kArchivePathSize];
  return platform::fullPath(target, full, sizeof full) == 0 && archive::equalNoCase(full, call.archiveFullPath);
}

int skipArchiveItself(Call* call) {
  call->skipped.set(UNZIP_SKIPPED, kSelfDetail);
  return UNZIP_SKIPPED;
}

int createFailed(Call* call, const char* target) { return call->failure.set(UNZIP_CREATE_FAILED, nullptr, target); }

// What is done about a file already at the target, before the new one is created.
// Returns 0 to go on, 49 when skipped, or the failure code. *created is the new
// file when it was made on the way; *wanted is false when freshen or update pass
// the member over.
int decideOverExisting(Call* call, const Member& m, char* target, size_t targetSize, platform::File** created,
                       bool* wanted) {
  const UNZIPCMDSTRUCT& c = call->command;
  *created = nullptr;
  *wanted = true;
  // Replacing without a question and without dates: the target is created as a new
  // file, and looked at only when that finds one in the way (one lookup, not two).
  if (c.overWriteFlag && !c.freshenFlag && !c.updateFlag) {
    const int result = platform::fileOpen(target, platform::kOpenCreateNew, platform::kShareNone, created);
    if (result == 0) return 0;
    *created = nullptr;
    if (result != platform::kErrExists) return createFailed(call, target);
  }
  uint32_t attributes = 0;
  platform::FileTime targetTime{0, 0};
  const bool exists = platform::fileInfo(target, nullptr, &targetTime, &attributes) == 0;
  if ((c.freshenFlag || c.updateFlag) && !wantedByDate(*call, m, exists, targetTime)) {
    *wanted = false;
    return 0;
  }
  bool readOnly = exists && (attributes & platform::kAttrReadOnly);
  if (exists && !c.overWriteFlag) {
    const OverwriteDecision decision = call->askOverwrite ? call->askOverwrite(call, target, targetSize, readOnly)
                                                           : kOverwriteSkip;
    switch (decision) {
      case kOverwriteReplace: break;
      case kOverwriteSkip: call->skipped.set(UNZIP_SKIPPED, nullptr); return UNZIP_SKIPPED;
      case kOverwriteCancel: return call->failure.set(UNZIP_USER_CANCELLED, nullptr);
    }
    // A file chosen by Rename is another one: look again.
    if (isArchiveItself(*call, target)) return skipArchiveItself(call);
    readOnly = platform::fileAttributes(target, &attributes) == 0 && (attributes & platform::kAttrReadOnly);
    if (readOnly) platform::fileSetAttributes(target, attributes & ~platform::kAttrReadOnly);
  } else if (exists && call->subOption(UNZIP_REPLACE_READONLY)) {
    if (readOnly) platform::fileSetAttributes(target, attributes & ~platform::kAttrReadOnly);
    platform::fileDelete(target);
  }
  return 0;
}

}  // namespace

int extractMember(Call* call, uint32_t index) {
  const Member& m = call->archive.members[index];
  const char* name = call->archive.name(index);
  const UNZIPCMDSTRUCT& c = call->command;
  const bool testing = c.testFlag != 0;

  char target[platform::kMaxPath];
  bool isDirectory = false;
  if (!testing) {
    switch (
        buildTargetPath(c.lpszDestination, name, c.noDirectoryNamesFlag != 0, target, sizeof target, &isDirectory)) {
      case kTargetOk: break;
      case kTargetUnsafe: return call->failure.set(UNZIP_CREATE_FAILED, kUnsafeDetail, name);
      case kTargetEmpty: {
        char number[24];
        archive::formatDecimal(index, number);
        return call->failure.set(UNZIP_BAD_STRUCTURE, "zero-length name for entry #", number);
      }
      case kTargetTooLong: return call->failure.set(UNZIP_CREATE_FAILED, "path too long: ", name);
    }
  } else {
    isDirectory = *name && *archive::lastComponent(name) == '\0';
  }
  if (madeOnWindows(m) && (m.externalAttributes & kAttrVolume))
    return call->failure.set(UNZIP_VOLUME_LABEL, nullptr, name);
  if (m.flags & zf::kFlagEncrypted) return call->failure.set(UNZIP_BAD_KEY, nullptr, name);
  if (!MemberReader::knownMethod(m.method)) return call->failure.set(UNZIP_UNKNOWN_METHOD, nullptr, name);

  platform::File* created = nullptr;
  if (!testing) {
    if (ensureFolders(target, call->knownFolder, sizeof call->knownFolder) != 0) return createFailed(call, target);
    if (isDirectory) {
      ++call->extracted;
      return 0;
    }
    if (isArchiveItself(*call, target)) return skipArchiveItself(call);

    bool wanted = true;
    if (int result = decideOverExisting(call, m, target, sizeof target, &created, &wanted)) return result;
    if (!wanted) return 0;
  }

  char itemText[kTextSize];
  join(itemText, sizeof itemText, testing ? "Testing: " : "Extracting: ", name);
  Output out{call, created, target, itemText, 0, m.uncompressedSize};
  if (archive::reportStatus(c.lpMinorStatus, c.lpMinorUserData, itemText, 0, call->convention, call->display)) {
    if (created) {
      platform::fileClose(created);
      platform::fileDelete(target);
    }
    return call->failure.set(UNZIP_APP_CANCELLED, nullptr);
  }
  if (testing) {
    if (isDirectory) return 0;
    int result = call->reader.extract(call->archive, index, writeData, &out, &call->failure);
    if (result == 0) ++call->extracted;
    return result;
  }
  if (!out.file && platform::fileOpen(target, platform::kOpenWrite, platform::kShareNone, &out.file) != 0)
    return createFailed(call, target);
  int result = call->reader.extract(call->archive, index, writeData, &out, &call->failure);
  if (result == 0) {
    const platform::FileTime time = memberTime(m);
    platform::fileSetTimes(out.file, &time, &time, &time);
  }
  const int closed = platform::fileClose(out.file);
  if (result == 0 && closed != 0)
    result =
        call->failure.set(closed == platform::kErrDiskFull ? UNZIP_DISK_FULL : UNZIP_CREATE_FAILED, nullptr, target);
  if (result != 0) {
    if (!call->subOption(UNZIP_KEEP_PARTIAL)) platform::fileDelete(target);
    return result;
  }
  const uint32_t kept = m.externalAttributes & kKeptAttributes;
  // A new file has the archive attribute already; anything else is set.
  if (kept != platform::kAttrArchive) platform::fileSetAttributes(target, kept ? kept : platform::kAttrNormal);
  ++call->extracted;
  return 0;
}

}  // namespace unzip
