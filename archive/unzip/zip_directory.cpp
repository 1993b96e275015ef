#include "archive/unzip/zip_directory.h"

#include <string.h>

#include "archive/common/byte_reader.h"
#include "archive/common/zip_format.h"
#include "archive/unzip/name_text.h"
#include "archive/unzip/unzip.h"
#include "platform/memory.h"
#include "platform/platform.h"

namespace unzip {

namespace zf = archive::zipformat;

namespace {

constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr unsigned kZip64LocatorSize = 20;

const char kReadProblem[] = "Problem reading ZIP file";
const char kStartIncorrect[] = "central dir start is incorrect";
const char kSizeIncorrect[] = "central dir size is incorrect";

// Reads exactly size bytes at offset.
int readAt(platform::File* file, uint64_t offset, void* buffer, size_t size) {
  if (platform::fileSeek(file, static_cast<int64_t>(offset), platform::kSeekSet, nullptr) != 0) return -1;
  size_t got = 0;
  if (platform::fileRead(file, buffer, size, &got) != 0 || got != size) return -1;
  return 0;
}

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

struct EndRecord {
  uint64_t position;
  uint16_t disk, centralDisk, entriesOnDisk, entries;
  uint32_t centralSize, centralOffset;
  bool zip64Locator;
};

// Finds the end record in the file's tail: the one nearest the end whose comment
// ends exactly at the end of the file, else the nearest one whose comment fits.
int findEndRecord(platform::File* file, uint64_t fileSize, EndRecord* end, Failure* failure) {
  if (fileSize < zf::kEndSize) return failure->set(UNZIP_NOT_FOUND, "No valid ZIP file indicated");
  const size_t tailSize = static_cast<size_t>(fileSize < zf::kEndSize + zf::kMaxComment + kZip64LocatorSize
                                                  ? fileSize
                                                  : zf::kEndSize + zf::kMaxComment + kZip64LocatorSize);
  uint8_t* tail = static_cast<uint8_t*>(platform::memoryAllocate(tailSize));
  if (!tail) return failure->set(UNZIP_NO_MEMORY, "Error allocating memory from local heap");
  const uint64_t tailStart = fileSize - tailSize;
  if (readAt(file, tailStart, tail, tailSize) != 0) {
    platform::memoryFree(tail);
    return failure->set(UNZIP_NOT_FOUND, kReadProblem);
  }
  size_t found = SIZE_MAX;
  for (size_t i = tailSize - zf::kEndSize + 1; i-- > 0;) {
    if (le32(tail + i) != zf::kEndSignature) continue;
    archive::ByteReader reader(tail + i + zf::kEndCommentLength, 2);
    size_t commentEnd = i + zf::kEndSize + reader.u16();
    if (commentEnd == tailSize) {
      found = i;
      break;
    }
    if (commentEnd < tailSize && found == SIZE_MAX) found = i;
  }
  if (found == SIZE_MAX) {
    platform::memoryFree(tail);
    return failure->set(UNZIP_NOT_FOUND, "No valid ZIP file indicated");
  }
  archive::ByteReader r(tail + found, zf::kEndSize);
  r.skip(4);
  end->position = tailStart + found;
  end->disk = r.u16();
  end->centralDisk = r.u16();
  end->entriesOnDisk = r.u16();
  end->entries = r.u16();
  end->centralSize = r.u32();
  end->centralOffset = r.u32();
  end->zip64Locator = found >= kZip64LocatorSize && le32(tail + found - kZip64LocatorSize) == kZip64LocatorSignature;
  platform::memoryFree(tail);
  return 0;
}

bool centralSignatureAt(platform::File* file, uint64_t offset) {
  uint8_t signature[4];
  return readAt(file, offset, signature, 4) == 0 && le32(signature) == zf::kCentralSignature;
}

// Where the central directory starts in the file, and the shift of every stored
// offset (the length of a preamble). The directory is expected right before the
// end record; a stored offset that disagrees is a preamble when a central header
// is found where the directory should be.
int locateCentral(platform::File* file, const EndRecord& end, uint64_t* start, uint64_t* shift, Failure* failure) {
  if (end.centralSize > end.position) return failure->set(UNZIP_BAD_STRUCTURE, kSizeIncorrect);
  const uint64_t expected = end.position - end.centralSize;
  if (end.centralOffset > expected) return failure->set(UNZIP_BAD_STRUCTURE, kStartIncorrect);
  if (end.centralSize == 0 || expected == end.centralOffset || centralSignatureAt(file, expected)) {
    *start = expected;
    *shift = expected - end.centralOffset;
    return 0;
  }
  // Bytes between the directory and the end record: the stored offset may be right.
  if (centralSignatureAt(file, end.centralOffset)) {
    *start = end.centralOffset;
    *shift = 0;
    return 0;
  }
  return failure->set(UNZIP_BAD_STRUCTURE, kStartIncorrect);
}

// Walks the central headers of buffer: their number, and the bytes their names need.
int countHeaders(const uint8_t* buffer, size_t size, uint32_t* count, size_t* nameBytes, Failure* failure) {
  size_t position = 0;
  *count = 0;
  *nameBytes = 0;
  while (position < size) {
    archive::ByteReader r(buffer + position, size - position);
    if (r.u32() != zf::kCentralSignature || r.remaining() < zf::kCentralSize - 4)
      return failure->set(UNZIP_BAD_STRUCTURE, position == 0 ? kStartIncorrect : kSizeIncorrect);
    archive::ByteReader lengths(buffer + position + zf::kCentralNameLength, 6);
    const size_t nameLength = lengths.u16();
    const size_t total = zf::kCentralSize + nameLength + lengths.u16() + lengths.u16();
    if (total > size - position) return failure->set(UNZIP_BAD_STRUCTURE, kSizeIncorrect);
    position += total;
    *nameBytes += nameLength + 1;
    ++*count;
  }
  return 0;
}

}  // namespace

int ZipDirectory::open(const char* path, bool ansiNames, Failure* failure) {
  close();
  if (platform::fileOpen(path, platform::kOpenRead, platform::kShareRead, &file) != 0) {
    file = nullptr;
    return failure->set(UNZIP_NOT_FOUND, "Problem opening ZIP file");
  }
  if (platform::fileSize(file, &fileSize) != 0) return failure->set(UNZIP_NOT_FOUND, kReadProblem);

  EndRecord end = {};
  if (int code = findEndRecord(file, fileSize, &end, failure)) return code;
  if (end.zip64Locator || end.centralOffset == 0xFFFFFFFF || end.centralSize == 0xFFFFFFFF)
    return failure->set(UNZIP_BAD_STRUCTURE, "ZIP64 archives are not supported");
  if (end.disk != 0 || end.centralDisk != 0 || end.entriesOnDisk != end.entries)
    return failure->set(UNZIP_MULTI_DISK, nullptr);
  uint64_t shift = 0;
  if (int code = locateCentral(file, end, &centralStart, &shift, failure)) return code;

  // The directory's size is bounded by the file: it lies before the end record.
  uint8_t* central = static_cast<uint8_t*>(platform::memoryAllocate(end.centralSize ? end.centralSize : 1));
  if (!central) return failure->set(UNZIP_NO_MEMORY, "Error allocating memory from local heap");
  size_t nameBytes = 0;
  int code = readAt(file, centralStart, central, end.centralSize) != 0
                 ? failure->set(UNZIP_NOT_FOUND, kReadProblem)
                 : countHeaders(central, end.centralSize, &count, &nameBytes, failure);
  if (code == 0 && count != end.entries) code = failure->set(UNZIP_BAD_STRUCTURE, "wrong count in end of central dir");
  if (code == 0) {
    members = static_cast<Member*>(platform::memoryAllocate(count ? count * sizeof(Member) : 1));
    names = static_cast<char*>(platform::memoryAllocate(nameBytes ? nameBytes : 1));
    if (!members || !names) code = failure->set(UNZIP_NO_MEMORY, "Error allocating memory from local heap");
  }
  size_t position = 0, nameOffset = 0;
  for (uint32_t i = 0; code == 0 && i < count; ++i) {
    archive::ByteReader r(central + position, end.centralSize - position);
    r.skip(zf::kCentralVersionMadeBy);
    Member& m = members[i];
    m.versionMadeBy = r.u16();
    r.u16();  // version needed
    m.flags = r.u16();
    m.method = r.u16();
    m.dosTime = r.u16();
    m.dosDate = r.u16();
    m.crc = r.u32();
    m.compressedSize = r.u32();
    m.uncompressedSize = r.u32();
    const size_t nameLength = r.u16();
    const size_t extraLength = r.u16();
    const size_t commentLength = r.u16();
    r.skip(2 + 2);  // disk number, internal attributes
    m.externalAttributes = r.u32();
    const uint32_t localOffset = r.u32();
    const uint8_t* name = r.take(nameLength);
    if (m.compressedSize == 0xFFFFFFFF || m.uncompressedSize == 0xFFFFFFFF || localOffset == 0xFFFFFFFF) {
      code = failure->set(UNZIP_BAD_STRUCTURE, "ZIP64 archives are not supported");
      break;
    }
    m.localOffset = localOffset + shift;
    // A zero byte inside a stored name ends it: the rest is never part of a path.
    char* stored = names + nameOffset;
    memcpy(stored, name, nameLength);
    stored[nameLength] = '\0';
    m.nameOffset = static_cast<uint32_t>(nameOffset);
    const bool madeOnUnix = m.versionMadeBy >> 8 == 3;
    m.nameLength = static_cast<uint32_t>(storedNameToAnsi(stored, m.flags & zf::kFlagUtf8, madeOnUnix, ansiNames));
    nameOffset += nameLength + 1;
    position += zf::kCentralSize + nameLength + extraLength + commentLength;
  }
  platform::memoryFree(central);
  if (code != 0) {
    platform::memoryFree(members), platform::memoryFree(names);
    members = nullptr, names = nullptr, count = 0;
  }
  return code;
}

void ZipDirectory::close() {
  if (file) platform::fileClose(file);
  platform::memoryFree(members);
  platform::memoryFree(names);
  file = nullptr;
  members = nullptr;
  names = nullptr;
  count = 0;
  fileSize = centralStart = 0;
}

}  // namespace unzip
