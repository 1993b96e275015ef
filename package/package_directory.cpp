// The appended package of a single-exe installer: its 64-byte directory records and the
// 22-byte trailer, written by the builder and read back by the installer.
#include <stdlib.h>
#include <string.h>

#include "package/package_format.h"

namespace package {
namespace {

// Least significant byte first, the order putLittleEndian writes. Example: bytes 10 02 00 00 give
// 0x210, which is 528.
uint32_t littleEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void putLittleEndian(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// fileRead may return fewer bytes than asked, so reading goes on in a loop. A read of zero bytes
// before `size` means the file ends too soon.
int readAt(platform::File* file, uint64_t offset, void* buffer, size_t size) {
  if (int result = platform::fileSeek(file, static_cast<int64_t>(offset), platform::kSeekSet, nullptr)) return result;
  size_t total = 0;
  while (total < size) {
    size_t got = 0;
    if (int result = platform::fileRead(file, static_cast<uint8_t*>(buffer) + total, size - total, &got)) return result;
    if (got == 0) return platform::kErrInvalid;  // short file
    total += got;
  }
  return 0;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters are folded. The names match only when both end together: "A.ZIP" matches
// "a.zip", but "a.zip" does not match "a.zipx".
bool sameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

}  // namespace

bool writeDirectoryRecord(const char* name, uint32_t offset, uint32_t size, uint8_t (&record)[kDirectoryRecordSize]) {
  const size_t length = strlen(name);
  // A name of at most 15 characters keeps the text within 37 bytes, well inside the 64-byte
  // record. A comma in the name would split it when the record is read back.
  if (length == 0 || length > kMaxPackagedName || strchr(name, ',')) return false;
  TextBuffer text;
  text.append(name);
  text.appendChar(',');
  text.appendUnsigned(offset);
  text.appendChar(',');
  text.appendUnsigned(size);
  if (text.failed()) return false;
  // The zero fill marks where the reader's text ends.
  memset(record, 0, sizeof record);
  memcpy(record, text.data(), text.size());  // at most 15 + 1 + 10 + 1 + 10 bytes
  return true;
}

void writeTrailer(uint32_t directoryOffset, uint32_t count, uint8_t (&trailer)[kTrailerSize]) {
  putLittleEndian(trailer, directoryOffset);
  putLittleEndian(trailer + 4, count);
  memcpy(trailer + 8, kTrailerTag, kTrailerTagSize);
}

int readPackageDirectory(platform::File* file, bool* found, DirectoryEntry** entries) {
  *found = false;
  *entries = nullptr;
  uint64_t fileSize = 0;
  if (int result = platform::fileSize(file, &fileSize)) return result;
  // A file shorter than a trailer is not a package. The result is 0 with *found false.
  if (fileSize < kTrailerSize) return 0;
  uint8_t trailer[kTrailerSize];
  if (int result = readAt(file, fileSize - kTrailerSize, trailer, kTrailerSize)) return result;
  if (memcmp(trailer + 8, kTrailerTag, kTrailerTagSize) != 0) return 0;
  *found = true;

  // The directory must lie inside the file, before the trailer: this bounds the count
  // by the file's own size whatever the trailer says.
  const uint64_t offset = littleEndian(trailer);
  // Example: fileSize 1000 gives directoryEnd 978. With offset 850, at most (978 - 850) / 64 = 2
  // records fit.
  const uint64_t count = littleEndian(trailer + 4);
  const uint64_t directoryEnd = fileSize - kTrailerSize;
  if (offset > directoryEnd || count > (directoryEnd - offset) / kDirectoryRecordSize) return platform::kErrInvalid;
  // An empty directory gives 0 with *found true and *entries null.
  if (count == 0) return 0;

  if (count > kMaxDirectoryEntries) return platform::kErrInvalid;
  uint8_t* records = static_cast<uint8_t*>(malloc(static_cast<size_t>(count) * kDirectoryRecordSize));
  DirectoryEntry* list = static_cast<DirectoryEntry*>(malloc(static_cast<size_t>(count) * sizeof(DirectoryEntry)));
  // The directory is read only when both allocations succeed. A nonzero result skips the parsing
  // loop.
  int result = records && list ? readAt(file, offset, records, static_cast<size_t>(count) * kDirectoryRecordSize)
                               : static_cast<int>(platform::kErrNoMemory);
  int kept = 0;
  for (uint64_t i = 0; result == 0 && i < count; ++i) {
    char record[kDirectoryRecordSize + 1];
    memcpy(record, records + i * kDirectoryRecordSize, kDirectoryRecordSize);
    record[kDirectoryRecordSize] = 0;  // a record without its zero still ends here
    FieldSplitter splitter(record, strlen(record));
    Slice name, start, size;
    if (!splitter.next(&name) || !splitter.next(&start) || !splitter.next(&size)) continue;  // a field missing
    // Only records that parse are counted, so `kept` can be less than `count`. Entries past `kept`
    // stay unset.
    DirectoryEntry& entry = list[kept++];
    // The name is cut to fit entry.name.
    name.copyTo(entry.name, sizeof entry.name);
    entry.offset = start.toUnsigned();
    entry.size = size.toUnsigned();
  }
  // The raw records are freed on every path. On an error the list is freed too, and *entries stays
  // null.
  free(records);
  if (result != 0) {
    free(list);
    return result;
  }
  *entries = list;
  return kept;
}

const DirectoryEntry* findPackagedFile(const DirectoryEntry* entries, int count, const char* name) {
  for (int i = 0; i < count; ++i)
    if (sameName(entries[i].name, name)) return &entries[i];
  return nullptr;
}

}  // namespace package
