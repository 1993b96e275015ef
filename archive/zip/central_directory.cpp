/*
 * Builds a CentralDirectory for the archive engine. The shared reader finds the end record and raw
 * headers under rules that accept an empty file as an archive. Warnings about trailing bytes,
 * other disks and a preamble are collected, and each header becomes a ZipEntry with its stored
 * name, converted name, extra field and comment. Every entry is then checked against its local
 * header and, when flagged, its data descriptor. Failures go through fail(), which clears the
 * entries and records one ReaderNote; short memory is the one case that throws instead. The
 * smallest local offset becomes preambleSize.
 */
#include "archive/zip/central_directory.h"

#include <new>

#include "archive/common/byte_reader.h"
#include "archive/common/raw_directory.h"
#include "archive/common/zip_format.h"
#include "archive/zip/stored_name.h"
#include "archive/zip/zip_command.h"
#include "platform/platform.h"

namespace zipengine {

namespace zf = archive::zipformat;

namespace {

// Clearing entries means a failed read never leaves a partial list; the code is returned so
// callers can pass it straight up.
int fail(CentralDirectory* out, int code, ReaderMessage message, std::string subject = std::string()) {
  out->entries.clear();
  out->error = ReaderNote{message, std::move(subject)};
  return code;
}

// The engine's result and message for a fault of the shared reader.
int failFor(const archive::RawDirectory& raw, CentralDirectory* out) {
  using archive::DirectoryFault;
  // Short memory throws std::bad_alloc instead of returning. Any fault not listed, such as a
  // failed read or a cut-short end record, is reported as the file ending early (2).
  switch (raw.fault) {
    case DirectoryFault::kNoMemory: throw std::bad_alloc();
    case DirectoryFault::kNoEndRecord: return fail(out, ZIP_ERR_FORMAT, kReaderMissingEnd);
    case DirectoryFault::kDirectoryTooLarge:
    case DirectoryFault::kHeaderCutShort:
    case DirectoryFault::kHeaderOverrun: return fail(out, ZIP_ERR_FORMAT, kReaderCentralSize);
    case DirectoryFault::kOffsetPastStart:
    case DirectoryFault::kNoDirectoryAtStart:
    case DirectoryFault::kHeaderSignature: return fail(out, ZIP_ERR_FORMAT, kReaderCentralStart);
    case DirectoryFault::kWrongCount: return fail(out, ZIP_ERR_FORMAT, kReaderWrongCount);
    default: return fail(out, ZIP_ERR_EOF, kReaderTruncated);  // cut short, or unreadable
  }
}

// Exactly size bytes are copied, so zero bytes inside a name, extra field or comment are kept.
std::string text(const uint8_t* bytes, size_t size) { return std::string(reinterpret_cast<const char*>(bytes), size); }

// The entries of the headers read, up to the first with an empty name. 0 or 3.
int takeEntries(const archive::RawDirectory& raw, bool ansiNames, CentralDirectory* out) {
  out->entries.reserve(raw.count);
  for (uint32_t i = 0; i < raw.count; ++i) {
    const archive::CentralHeader& h = raw.headers[i];
    // The entry number in the message counts from 1, so the third header gives the subject "3".
    if (h.nameLength == 0) return fail(out, ZIP_ERR_FORMAT, kReaderZeroLengthName, std::to_string(i + 1));
    ZipEntry e;
    e.versionMadeBy = h.versionMadeBy;
    e.versionNeeded = h.versionNeeded;
    e.flags = h.flags;
    e.method = h.method;
    e.time.time = h.dosTime;
    e.time.date = h.dosDate;
    e.crc = h.crc;
    e.compressedSize = h.compressedSize;
    e.uncompressedSize = h.uncompressedSize;
    e.internalAttributes = h.internalAttributes;
    e.externalAttributes = h.externalAttributes;
    e.localOffset = h.localOffset;
    e.storedName = text(raw.name(i), h.nameLength);
    e.centralExtra = text(raw.extra(i), h.extraLength);
    e.comment = text(raw.entryComment(i), h.commentLength);
    // The converted name is derived separately, so storedName stays byte for byte for the
    // comparison with the local header.
    e.name = ansiNameOf(e.storedName, e.flags, ansiNames);
    out->entries.push_back(std::move(e));
  }
  return 0;
}

// Whether an extra field holds a ZIP64 record (id 1).
bool hasZip64Extra(const std::string& extra) {
  // Walks the field as pairs of a 2-byte id and a 2-byte size, stopping when fewer than 4 bytes
  // remain for another pair.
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
  // adjust is the preamble shift. The header must start at or before centralStart, with room for
  // the whole fixed part before the directory.
  uint64_t local = e->localOffset + adjust;
  uint8_t header[zf::kLocalSize];
  // local > centralStart is tested first, so the subtraction that follows cannot wrap around.
  if (local > centralStart || centralStart - local < zf::kLocalSize || !source.readAt(local, header, sizeof header))
    return fail(out, ZIP_ERR_FORMAT, kReaderBadLocalOffset, e->name);
  archive::ByteReader r(header, sizeof header);
  if (r.u32() != zf::kLocalSignature) return fail(out, ZIP_ERR_FORMAT, kReaderBadLocalOffset, e->name);
  // Skips from just after the signature to the name length field.
  r.skip(zf::kLocalNameLength - 4);
  uint16_t nameLength = r.u16(), extraLength = r.u16();
  // Data begins after the fixed part, the name and the extra field: a 12-byte name with no extra
  // puts it at local + kLocalSize + 12.
  uint64_t dataStart = local + zf::kLocalSize + nameLength + extraLength;
  if (dataStart > centralStart) return fail(out, ZIP_ERR_FORMAT, kReaderBadLocalOffset, e->name);
  std::string name(nameLength, '\0');
  // The local name must equal the central one byte for byte; a failed read gets the same message.
  if (!source.readAt(local + zf::kLocalSize, &name[0], nameLength) || name != e->storedName)
    return fail(out, ZIP_ERR_FORMAT, kReaderNamesDiffer, e->name);
  uint64_t dataEnd = dataStart + e->compressedSize;
  // Data running into the directory counts as the file ending early (2), not as bad structure.
  if (dataEnd > centralStart) return fail(out, ZIP_ERR_EOF, kReaderTruncated, e->name);
  // From here on localOffset includes the preamble shift.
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
  // want is the signed layout: signature, CRC and two sizes, which is 16 bytes with 4-byte sizes
  // or 24 with 8-byte sizes. The unsigned layout is 4 bytes shorter.
  const size_t want = 8 + 2 * sizeWidth;
  // room is clipped to the bytes left before the directory, so an unsigned descriptor just before
  // it can still be read. For example, 12 bytes left with want 16 gives room 12, which is accepted
  // because it is want - 4.
  size_t room = centralStart - dataEnd < want ? static_cast<size_t>(centralStart - dataEnd) : want;
  if (room < want - 4 || !source.readAt(dataEnd, d, room)) return fail(out, ZIP_ERR_FORMAT, kReaderNoDescriptor, e->name);
  archive::ByteReader dr(d, room);
  uint32_t first = dr.u32();
  // The first word counts as a signature only when the whole signed layout fits and the word
  // matches; otherwise that word is the CRC.
  bool signed_ = room == want && first == zf::kDescriptorSignature;
  uint32_t crc = signed_ ? dr.u32() : first;
  uint64_t compressed = dr.u32(), uncompressed = 0;
  if (sizeWidth == 8) compressed |= static_cast<uint64_t>(dr.u32()) << 32;
  uncompressed = dr.u32();
  if (sizeWidth == 8) uncompressed |= static_cast<uint64_t>(dr.u32()) << 32;
  // dr.ok() refuses a descriptor whose reads went past room; all three values must also match the
  // central header.
  if (!dr.ok() || crc != e->crc || compressed != e->compressedSize || uncompressed != e->uncompressedSize)
    return fail(out, ZIP_ERR_FORMAT, kReaderBadDescriptor, e->name);
  // The descriptor's length as found, 16 or 12 with 4-byte sizes, tells later code where the
  // entry's bytes end.
  e->descriptorSize = static_cast<uint32_t>(signed_ ? want : want - 4);
  return 0;
}

}  // namespace

// out is reset first, so warnings and the comment from an earlier read cannot carry over.
int readCentralDirectory(ArchiveSource& source, bool ansiNames, CentralDirectory* out) {
  *out = CentralDirectory();
  archive::DirectoryRules rules;
  rules.emptyFileIsArchive = true;  // as a new archive would be
  archive::RawDirectory raw;
  // The reader's result is left unchecked here and its fault is inspected only after the entries
  // are taken, so the end record's comment and warnings survive a failure.
  archive::readRawDirectory(source, rules, &raw);
  if (raw.foundEnd) {
    if (!raw.endAtFileEnd) out->warnings.push_back(ReaderNote{kReaderGarbageAtEnd, std::string()});
    if (raw.otherDisks) out->warnings.push_back(ReaderNote{kReaderMultipleDisks, std::string()});
    out->comment = text(raw.comment, raw.commentLength);
  }
  // Bytes in front of the archive (a self-extractor's program) shift every offset.
  if (raw.shift) out->warnings.push_back(ReaderNote{kReaderPreamble, std::to_string(raw.shift)});
  // A header with an empty name is reported before a fault further on.
  if (int result = takeEntries(raw, ansiNames, out)) return result;
  // This fault check comes after takeEntries, so an empty name is reported in preference to it.
  if (raw.fault != archive::DirectoryFault::kNone) return failFor(raw, out);

  // Starting from centralStart means an archive without entries gets the directory's start as its
  // preamble size.
  uint64_t first = raw.centralStart;
  for (ZipEntry& e : out->entries) {
    if (int result = checkLocalHeader(source, raw.shift, raw.centralStart, &e, out)) return result;
    // Because the offsets are now shifted, the smallest one is where the first entry's header
    // begins.
    if (e.localOffset < first) first = e.localOffset;
  }
  out->preambleSize = first;
  return 0;
}

}  // namespace zipengine
