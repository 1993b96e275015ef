// The members of an archive as a call reads them, and a thread's last such list kept
// between calls: a caller that asks for the members one by one (by index, as the
// installer does) then reads the central directory once, not once per member.
//
// A kept list is used again only for the same full path, size, last-write time and
// name convention, and when the end record still holds the same bytes at the same
// place; anything else is read again. No file stays open between calls.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/common/archive_source.h"
#include "archive/common/zip_format.h"
#include "platform/platform.h"

namespace unzip {

struct Member {
  uint64_t localOffset;  // of the local header in the file, preamble included
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint32_t crc;
  uint32_t externalAttributes;
  uint16_t versionMadeBy;
  uint16_t flags;
  uint16_t method;
  uint16_t dosTime;
  uint16_t dosDate;
  uint32_t nameOffset;  // into MemberList::names: zero-terminated ANSI
  uint32_t nameLength;
};

// Plain data on malloc'd memory; release() frees it.
struct MemberList {
  uint64_t centralStart = 0;  // member data ends here at the latest
  uint32_t count = 0;
  Member* members = nullptr;
  char* names = nullptr;
  uint64_t endPosition = 0;  // where the end record was, and its bytes
  uint8_t endRecord[archive::zipformat::kEndSize] = {};

  void release();
};

// What identifies the state of an archive file when its list was read.
struct ArchiveState {
  const char* fullPath;
  uint64_t size;
  platform::FileTime lastWrite;
  bool ansiNames;
};

class DirectoryCache {
 public:
  DirectoryCache() = default;
  ~DirectoryCache() { clear(); }
  DirectoryCache(const DirectoryCache&) = delete;
  DirectoryCache& operator=(const DirectoryCache&) = delete;

  // The kept list when it was read from this state of the archive (source reads the
  // archive's current bytes), else null.
  const MemberList* find(const ArchiveState& state, archive::ArchiveSource& source) const;
  // Keeps `list` (taken over; *list is left empty) for `state`, or unkeyed when state
  // is null (used by this call only), and returns it. The old list is freed.
  const MemberList* replace(MemberList* list, const ArchiveState* state);
  void clear();

 private:
  static constexpr size_t kPathSize = 2048;
  MemberList list_;
  bool keyed_ = false;
  char path_[kPathSize] = {};
  uint64_t size_ = 0;
  platform::FileTime lastWrite_ = {};
  bool ansiNames_ = false;
};

}  // namespace unzip
