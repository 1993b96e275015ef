/*
 * Reads a zip file's central directory without interpreting its entries. It finds the end record
 * in the file's tail and applies the caller's rules on zip64 and multi-disk archives. It then
 * locates the directory and the shift of all stored offsets, reads the directory's bytes and
 * splits them into header fields. Every failure is recorded in the result's fault, and faultEntry
 * names the header that failed.
 */
#include "archive/common/raw_directory.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "archive/common/byte_reader.h"
#include "archive/common/zip_format.h"
#include "platform/memory.h"

namespace archive {

namespace zf = zipformat;

namespace {

constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr unsigned kZip64LocatorSize = 20;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;

std::atomic<uint32_t> g_reads{0};

struct EndRecord {
  uint16_t disk, centralDisk, entriesOnDisk, entries;
  uint32_t centralSize, centralOffset;
  bool zip64Locator;
};

// Records the fault and returns it, so each failure path is one expression.
DirectoryFault fail(RawDirectory* out, DirectoryFault fault) {
  out->fault = fault;
  return fault;
}

// The end record of the file's tail (see the header for the rule), its comment kept.
DirectoryFault findEndRecord(ArchiveSource& source, RawDirectory* out, EndRecord* end) {
  const uint64_t size = source.size();
  // The end record lies no further back than its fixed part plus the longest comment. The extra
  // locator bytes let the zip64 locator just before it be checked from the same buffer.
  const size_t longest = zf::kEndSize + zf::kMaxComment + kZip64LocatorSize;
  const size_t tailSize = static_cast<size_t>(size < longest ? size : longest);
  const uint64_t tailStart = size - tailSize;
  uint8_t* tail = static_cast<uint8_t*>(platform::memoryAllocate(tailSize ? tailSize : 1));
  if (!tail) return fail(out, DirectoryFault::kNoMemory);
  if (!source.readAt(tailStart, tail, tailSize)) {
    platform::memoryFree(tail);
    return fail(out, DirectoryFault::kReadFailed);
  }
  size_t found = SIZE_MAX;
  bool signatureSeen = false;
  // Scans backwards from the last position where a four-byte signature fits, so the record nearest
  // the file's end is met first.
  for (size_t i = tailSize >= 4 ? tailSize - 3 : 0; i-- > 0;) {
    ByteReader r(tail + i, tailSize - i);
    if (r.u32() != zf::kEndSignature) continue;
    signatureSeen = true;
    r.skip(zf::kEndCommentLength - 4);
    r.skip(r.u16());
    if (!r.ok()) continue;  // cut short: an earlier record may be the real one
    // The record nearest the end that fits is kept as a fallback. Scanning goes on for one whose
    // comment ends exactly at the file's end, which is preferred.
    if (found == SIZE_MAX) found = i;
    if (r.remaining() == 0) {
      found = i;
      break;
    }
  }
  DirectoryFault fault = DirectoryFault::kNone;
  if (found == SIZE_MAX) {
    fault = signatureSeen ? DirectoryFault::kEndRecordCutShort : DirectoryFault::kNoEndRecord;
  } else {
    ByteReader r(tail + found + 4, tailSize - found - 4);
    end->disk = r.u16();
    end->centralDisk = r.u16();
    end->entriesOnDisk = r.u16();
    end->entries = r.u16();
    end->centralSize = r.u32();
    end->centralOffset = r.u32();
    out->commentLength = r.u16();
    const uint8_t* comment = r.take(out->commentLength);
    out->comment = static_cast<uint8_t*>(platform::memoryAllocate(out->commentLength ? out->commentLength : 1));
    if (out->comment) {
      if (out->commentLength) memcpy(out->comment, comment, out->commentLength);
      out->foundEnd = true;
      out->endPosition = tailStart + found;
      memcpy(out->endRecord, tail + found, zf::kEndSize);
      // False only when no record found ends exactly at the file's end and the fallback was taken.
      out->endAtFileEnd = r.remaining() == 0;
      out->statedCount = end->entries;
      // A zip64 locator, when present, fills the 20 bytes right before the end record; only its
      // signature is checked.
      end->zip64Locator = found >= kZip64LocatorSize &&
                          ByteReader(tail + found - kZip64LocatorSize, 4).u32() == kZip64LocatorSignature;
    } else {
      out->commentLength = 0;
      fault = DirectoryFault::kNoMemory;
    }
  }
  platform::memoryFree(tail);
  return fault == DirectoryFault::kNone ? fault : fail(out, fault);
}

bool centralSignatureAt(ArchiveSource& source, uint64_t offset) {
  uint8_t signature[4];
  return source.readAt(offset, signature, sizeof signature) &&
         ByteReader(signature, sizeof signature).u32() == zf::kCentralSignature;
}

// Where the directory starts and how far every stored offset is shifted. The
// directory is expected to end at the end record; what lies before its stated
// offset is then a preamble.
DirectoryFault locateDirectory(ArchiveSource& source, const DirectoryRules& rules, const EndRecord& end,
                               RawDirectory* out) {
  // The directory must fit before the end record: an end record at 5000 with size 800 gives an
  // expected start of 4200.
  if (end.centralSize > out->endPosition) return fail(out, DirectoryFault::kDirectoryTooLarge);
  const uint64_t expected = out->endPosition - end.centralSize;
  // A stated offset beyond the expected start cannot be explained by prepended bytes, which only
  // move the directory later.
  if (end.centralOffset > expected) return fail(out, DirectoryFault::kOffsetPastStart);
  uint64_t start = expected;
  // If allowed, and no header signature sits at the expected start, the stated offset is tried. A
  // signature there means the directory stands apart from the end record and nothing is shifted.
  if (rules.directoryMayStandApart && end.centralSize != 0 && expected != end.centralOffset &&
      !centralSignatureAt(source, expected)) {
    if (!centralSignatureAt(source, end.centralOffset)) return fail(out, DirectoryFault::kNoDirectoryAtStart);
    start = end.centralOffset;
  }
  out->centralStart = start;
  out->centralSize = end.centralSize;
  // With a 1000-byte preamble, a stated offset of 3200 and a start of 4200 give a shift of 1000,
  // added to every stored offset.
  out->shift = start - end.centralOffset;
  return DirectoryFault::kNone;
}

// Walks the headers of out->bytes into out->headers, which has room for every header
// the bytes can hold.
DirectoryFault walkHeaders(RawDirectory* out) {
  const size_t size = static_cast<size_t>(out->centralSize);
  size_t position = 0;
  while (position < size) {
    // Set before each header so that a failure names the entry being walked; reset to 0 on
    // success.
    out->faultEntry = out->count;
    ByteReader r(out->bytes + position, size - position);
    if (r.remaining() < zf::kCentralSize) return fail(out, DirectoryFault::kHeaderCutShort);
    if (r.u32() != zf::kCentralSignature) return fail(out, DirectoryFault::kHeaderSignature);
    CentralHeader& h = out->headers[out->count];
    h.versionMadeBy = r.u16();
    h.versionNeeded = r.u16();
    h.flags = r.u16();
    h.method = r.u16();
    h.dosTime = r.u16();
    h.dosDate = r.u16();
    h.crc = r.u32();
    h.compressedSize = r.u32();
    h.uncompressedSize = r.u32();
    h.nameLength = r.u16();
    h.extraLength = r.u16();
    h.commentLength = r.u16();
    r.u16();  // disk number start
    h.internalAttributes = r.u16();
    h.externalAttributes = r.u32();
    h.localOffset = r.u32();
    // The offset within out->bytes where this header's name, extra and comment fields begin.
    h.nameAt = static_cast<uint32_t>(position + zf::kCentralSize);
    r.skip(static_cast<size_t>(h.nameLength) + h.extraLength + h.commentLength);
    if (!r.ok()) return fail(out, DirectoryFault::kHeaderOverrun);
    // Advances past the fixed part and the three variable fields. A header is written only when
    // kCentralSize bytes remain, so count never exceeds the room allocated from size /
    // kCentralSize.
    position += r.position();
    ++out->count;
  }
  out->faultEntry = 0;
  return DirectoryFault::kNone;
}

}  // namespace

void RawDirectory::clear() {
  platform::memoryFree(headers);
  platform::memoryFree(bytes);
  platform::memoryFree(comment);
  headers = nullptr, bytes = nullptr, comment = nullptr;
  commentLength = 0;
  fault = DirectoryFault::kNone;
  faultEntry = count = 0;
  foundEnd = otherDisks = false;
  endAtFileEnd = true;
  statedCount = 0;
  endPosition = centralStart = centralSize = shift = 0;
  memset(endRecord, 0, sizeof endRecord);
}

DirectoryFault readRawDirectory(ArchiveSource& source, const DirectoryRules& rules, RawDirectory* out) {
  out->clear();
  g_reads.fetch_add(1, std::memory_order_relaxed);
  if (source.size() == 0 && rules.emptyFileIsArchive) return DirectoryFault::kNone;
  EndRecord end = {};
  if (DirectoryFault fault = findEndRecord(source, out, &end); fault != DirectoryFault::kNone) return fault;
  if (rules.refuseZip64 &&
      (end.zip64Locator || end.centralOffset == kZip64Marker || end.centralSize == kZip64Marker))
    return fail(out, DirectoryFault::kZip64);
  // Disk numbers other than 0, or a per-disk entry count that differs from the total, mark a
  // multi-disk archive.
  out->otherDisks = end.disk != 0 || end.centralDisk != 0 || end.entriesOnDisk != end.entries;
  if (out->otherDisks && rules.refuseOtherDisks) return fail(out, DirectoryFault::kOtherDisks);
  if (DirectoryFault fault = locateDirectory(source, rules, end, out); fault != DirectoryFault::kNone) return fault;

  // Both allocations are bounded by the directory's size, which the file holds.
  const size_t size = static_cast<size_t>(out->centralSize);
  out->bytes = static_cast<uint8_t*>(platform::memoryAllocate(size ? size : 1));
  const size_t room = size / zf::kCentralSize;
  out->headers = static_cast<CentralHeader*>(platform::memoryAllocate((room ? room : 1) * sizeof(CentralHeader)));
  if (!out->bytes || !out->headers) return fail(out, DirectoryFault::kNoMemory);
  if (!source.readAt(out->centralStart, out->bytes, size)) return fail(out, DirectoryFault::kReadFailed);
  if (DirectoryFault fault = walkHeaders(out); fault != DirectoryFault::kNone) return fault;
  // The end record holds only 16 bits of count, so the walked count is compared modulo 65536:
  // 70000 headers match a stated 4464.
  if ((out->count & 0xFFFF) != out->statedCount) return fail(out, DirectoryFault::kWrongCount);
  if (rules.refuseZip64) {
    for (uint32_t i = 0; i < out->count; ++i) {
      const CentralHeader& h = out->headers[i];
      // A 32-bit field of all ones means the real value lies in a zip64 extra field, which these
      // rules refuse.
      if (h.compressedSize == kZip64Marker || h.uncompressedSize == kZip64Marker || h.localOffset == kZip64Marker) {
        out->faultEntry = i;
        return fail(out, DirectoryFault::kZip64);
      }
    }
  }
  return DirectoryFault::kNone;
}

uint64_t rawDirectoryReads() { return g_reads.load(std::memory_order_relaxed); }

}  // namespace archive
