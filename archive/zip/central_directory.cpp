#include "archive/zip/central_directory.h"

#include <string.h>

#include "archive/common/byte_reader.h"
#include "archive/common/zip_format.h"
#include "archive/zip/stored_name.h"
#include "archive/zip/zip_command.h"
#include "platform/platform.h"

namespace zipengine {

namespace zf = archive::zipformat;

bool MemorySource::readAt(uint64_t offset, void* buffer, size_t n) {
  if (offset > size_ || n > size_ - offset) return false;
  if (n) memcpy(buffer, data_ + offset, n);
  return true;
}

namespace {

int fail(CentralDirectory* out, int code, ReaderMessage message, std::string subject = std::string()) {
  out->entries.clear();
  out->error = ReaderNote{message, std::move(subject)};
  return code;
}

std::string decimal(uint64_t value) {
  char digits[24];
  size_t n = sizeof digits;
  digits[--n] = '\0';
  do {
    digits[--n] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  return std::string(digits + n);
}

struct EndRecord {
  uint64_t position = 0;  // of its signature in the file
  uint16_t disk = 0, centralDisk = 0, entriesOnDisk = 0, entries = 0;
  uint32_t centralSize = 0, centralOffset = 0;
  std::string comment;
};

// The last end record whose comment fits in the file. 0, 2 or 3.
int findEndRecord(ArchiveSource& source, CentralDirectory* out, EndRecord* end) {
  const uint64_t size = source.size();
  const size_t tailSize = static_cast<size_t>(size < zf::kEndSize + zf::kMaxComment ? size : zf::kEndSize + zf::kMaxComment);
  const uint64_t tailStart = size - tailSize;
  std::vector<uint8_t> tail(tailSize);
  if (!source.readAt(tailStart, tail.data(), tailSize)) return fail(out, ZIP_ERR_EOF, kReaderTruncated);
  bool candidate = false;
  // From the last place a signature fits: a record cut short is a truncated file.
  for (size_t i = tailSize >= 4 ? tailSize - 3 : 0; i-- > 0;) {
    archive::ByteReader r(tail.data() + i, tailSize - i);
    if (r.u32() != zf::kEndSignature) continue;
    candidate = true;
    end->disk = r.u16(), end->centralDisk = r.u16();
    end->entriesOnDisk = r.u16(), end->entries = r.u16();
    end->centralSize = r.u32(), end->centralOffset = r.u32();
    uint16_t commentLength = r.u16();
    const uint8_t* comment = r.take(commentLength);
    if (!r.ok()) continue;  // cut short: an earlier record may be the real one
    end->position = tailStart + i;
    end->comment.assign(reinterpret_cast<const char*>(comment), commentLength);
    if (r.remaining()) out->warnings.push_back(ReaderNote{kReaderGarbageAtEnd, std::string()});
    return 0;
  }
  return candidate ? fail(out, ZIP_ERR_EOF, kReaderTruncated) : fail(out, ZIP_ERR_FORMAT, kReaderMissingEnd);
}

// Parses the central headers in [begin, end) of the directory's bytes. 0 or 3.
int parseCentralHeaders(const std::vector<uint8_t>& bytes, bool ansiNames, CentralDirectory* out) {
  archive::ByteReader r(bytes.data(), bytes.size());
  while (r.remaining()) {
    if (r.remaining() < zf::kCentralSize) return fail(out, ZIP_ERR_FORMAT, kReaderCentralSize);
    if (r.u32() != zf::kCentralSignature) return fail(out, ZIP_ERR_FORMAT, kReaderCentralStart);
    ZipEntry e;
    e.versionMadeBy = r.u16();
    e.versionNeeded = r.u16();
    e.flags = r.u16();
    e.method = r.u16();
    e.time.time = r.u16();
    e.time.date = r.u16();
    e.crc = r.u32();
    e.compressedSize = r.u32();
    e.uncompressedSize = r.u32();
    uint16_t nameLength = r.u16(), extraLength = r.u16(), commentLength = r.u16();
    r.u16();  // disk number start
    e.internalAttributes = r.u16();
    e.externalAttributes = r.u32();
    e.localOffset = r.u32();
    const uint8_t* name = r.take(nameLength);
    const uint8_t* extra = r.take(extraLength);
    const uint8_t* comment = r.take(commentLength);
    if (!r.ok()) return fail(out, ZIP_ERR_FORMAT, kReaderCentralSize);
    if (nameLength == 0) return fail(out, ZIP_ERR_FORMAT, kReaderZeroLengthName, decimal(out->entries.size() + 1));
    e.storedName.assign(reinterpret_cast<const char*>(name), nameLength);
    e.centralExtra.assign(reinterpret_cast<const char*>(extra), extraLength);
    e.comment.assign(reinterpret_cast<const char*>(comment), commentLength);
    e.name = ansiNameOf(e.storedName, e.flags, ansiNames);
    out->entries.push_back(std::move(e));
  }
  return 0;
}

// Whether an extra field holds a ZIP64 record (id 1).
bool hasZip64Extra(const std::string& extra) {
  archive::ByteReader r(extra.data(), extra.size());
  while (r.remaining() >= 4) {
    uint16_t id = r.u16(), size = r.u16();
    if (id == 1) return true;
    r.skip(size);
  }
  return false;
}

// Checks an entry against its local header (and data descriptor) and records where
// it lies. Everything must end before the central directory. 0, 2 or 3.
int checkLocalHeader(ArchiveSource& source, uint64_t adjust, uint64_t centralStart, ZipEntry* e,
                     CentralDirectory* out) {
  uint64_t local = e->localOffset + adjust;
  uint8_t header[zf::kLocalSize];
  if (local > centralStart || centralStart - local < zf::kLocalSize || !source.readAt(local, header, sizeof header))
    return fail(out, ZIP_ERR_FORMAT, kReaderBadLocalOffset, e->name);
  archive::ByteReader r(header, sizeof header);
  if (r.u32() != zf::kLocalSignature) return fail(out, ZIP_ERR_FORMAT, kReaderBadLocalOffset, e->name);
  r.skip(zf::kLocalNameLength - 4);
  uint16_t nameLength = r.u16(), extraLength = r.u16();
  uint64_t dataStart = local + zf::kLocalSize + nameLength + extraLength;
  if (dataStart > centralStart) return fail(out, ZIP_ERR_FORMAT, kReaderBadLocalOffset, e->name);
  std::string name(nameLength, '\0');
  if (!source.readAt(local + zf::kLocalSize, &name[0], nameLength) || name != e->storedName)
    return fail(out, ZIP_ERR_FORMAT, kReaderNamesDiffer, e->name);
  uint64_t dataEnd = dataStart + e->compressedSize;
  if (dataEnd > centralStart) return fail(out, ZIP_ERR_EOF, kReaderTruncated, e->name);
  e->localOffset = local;
  e->localHeaderSize = static_cast<uint32_t>(zf::kLocalSize + nameLength + extraLength);
  e->descriptorSize = 0;
  if (!(e->flags & zf::kFlagDataDescriptor)) return 0;

  // The descriptor may or may not begin with its own signature; its sizes have 8
  // bytes when the local header carries a ZIP64 extra field (a streaming writer's).
  std::string extra(extraLength, '\0');
  if (!source.readAt(local + zf::kLocalSize + nameLength, &extra[0], extraLength))
    return fail(out, ZIP_ERR_FORMAT, kReaderBadLocalOffset, e->name);
  const unsigned sizeWidth = hasZip64Extra(extra) ? 8 : 4;
  uint8_t d[24] = {};
  const size_t want = 8 + 2 * sizeWidth;
  size_t room = centralStart - dataEnd < want ? static_cast<size_t>(centralStart - dataEnd) : want;
  if (room < want - 4 || !source.readAt(dataEnd, d, room)) return fail(out, ZIP_ERR_FORMAT, kReaderNoDescriptor, e->name);
  archive::ByteReader dr(d, room);
  uint32_t first = dr.u32();
  bool signed_ = room == want && first == zf::kDescriptorSignature;
  uint32_t crc = signed_ ? dr.u32() : first;
  uint64_t compressed = dr.u32(), uncompressed = 0;
  if (sizeWidth == 8) compressed |= static_cast<uint64_t>(dr.u32()) << 32;
  uncompressed = dr.u32();
  if (sizeWidth == 8) uncompressed |= static_cast<uint64_t>(dr.u32()) << 32;
  if (!dr.ok() || crc != e->crc || compressed != e->compressedSize || uncompressed != e->uncompressedSize)
    return fail(out, ZIP_ERR_FORMAT, kReaderBadDescriptor, e->name);
  e->descriptorSize = static_cast<uint32_t>(signed_ ? want : want - 4);
  return 0;
}

}  // namespace

int readCentralDirectory(ArchiveSource& source, bool ansiNames, CentralDirectory* out) {
  *out = CentralDirectory();
  // An empty file is an archive without entries, as a new one would be.
  if (source.size() == 0) return 0;
  EndRecord end;
  if (int result = findEndRecord(source, out, &end)) return result;
  out->comment = end.comment;
  if (end.disk || end.centralDisk || end.entriesOnDisk != end.entries)
    out->warnings.push_back(ReaderNote{kReaderMultipleDisks, std::string()});
  if (end.centralSize > end.position) return fail(out, ZIP_ERR_FORMAT, kReaderCentralSize);
  const uint64_t centralStart = end.position - end.centralSize;
  if (end.centralOffset > centralStart) return fail(out, ZIP_ERR_FORMAT, kReaderCentralStart);
  // Bytes in front of the archive (a self-extractor's program) shift every offset.
  const uint64_t adjust = centralStart - end.centralOffset;
  if (adjust) out->warnings.push_back(ReaderNote{kReaderPreamble, decimal(adjust)});

  std::vector<uint8_t> bytes(end.centralSize);
  if (!source.readAt(centralStart, bytes.data(), bytes.size())) return fail(out, ZIP_ERR_EOF, kReaderTruncated);
  out->entries.reserve(end.entries < bytes.size() / zf::kCentralSize ? end.entries : bytes.size() / zf::kCentralSize);
  if (int result = parseCentralHeaders(bytes, ansiNames, out)) return result;
  if ((out->entries.size() & 0xFFFF) != end.entries) return fail(out, ZIP_ERR_FORMAT, kReaderWrongCount);

  uint64_t first = centralStart;
  for (ZipEntry& e : out->entries) {
    if (int result = checkLocalHeader(source, adjust, centralStart, &e, out)) return result;
    if (e.localOffset < first) first = e.localOffset;
  }
  out->preambleSize = first;
  return 0;
}

}  // namespace zipengine
