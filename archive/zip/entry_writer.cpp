/*
 * Writes entries into the new archive on the calling thread. compress fills a ZipEntry from the
 * source's name, time and attributes and records its offset, then either writes a directory's
 * header at once or wraps the entry in an EntryOutput sink and asks the CompressionSupply for the
 * file's data; EntryOutput turns the sink calls into header writes, data writes and a final
 * in-place header rewrite. copy and copyBytes move bytes of the old archive through the in_
 * buffer, so init must succeed before them.
 */
#include "archive/zip/entry_writer.h"

#include "archive/common/byte_reader.h"
#include "archive/common/message_display.h"
#include "archive/common/path_text.h"
#include "archive/common/zip_format.h"
#include "archive/zip/zip_texts.h"
#include "platform/platform.h"

namespace zipengine {

namespace zf = archive::zipformat;

namespace {

constexpr uint64_t kMax32 = 0xFFFFFFFFu;
// Version needed to extract: 20 for deflated data, 10 for any other method.
constexpr uint16_t kVersionStored = 10;
constexpr uint16_t kVersionDeflated = 20;

uint16_t versionFor(uint16_t method) { return method == zf::kMethodDeflated ? kVersionDeflated : kVersionStored; }

}  // namespace

// Fills the fixed part of a local header in h, which must hold zf::kLocalSize bytes; the extra
// length is always 0 and writeHeader writes the name after it.
void encodeLocalHeader(const ZipEntry& e, uint16_t nameLength, uint8_t* h) {
  archive::putU32(h, zf::kLocalSignature);
  archive::putU16(h + zf::kLocalVersionNeeded, e.versionNeeded);
  archive::putU16(h + zf::kLocalFlags, e.flags);
  archive::putU16(h + zf::kLocalMethod, e.method);
  archive::putU16(h + zf::kLocalTime, e.time.time);
  archive::putU16(h + zf::kLocalDate, e.time.date);
  archive::putU32(h + zf::kLocalCrc, e.crc);
  archive::putU32(h + zf::kLocalCompressed, e.compressedSize);
  archive::putU32(h + zf::kLocalUncompressed, e.uncompressedSize);
  archive::putU16(h + zf::kLocalNameLength, nameLength);
  archive::putU16(h + zf::kLocalExtraLength, 0);
}

EntryWriter::EntryWriter(Call& call, OutputFile& out) : call_(call), out_(out) {}

EntryWriter::~EntryWriter() = default;

int EntryWriter::init() {
  in_.reset(static_cast<uint8_t*>(platform::memoryAllocate(kPieceSize)));
  return in_ ? 0 : ZIP_ERR_MEMORY;
}

int EntryWriter::writeHeader(const ZipEntry& e) {
  uint8_t header[zf::kLocalSize];
  // The name length is cut to 16 bits here; compress has already refused names over 0xFFFF bytes.
  encodeLocalHeader(e, static_cast<uint16_t>(e.storedName.size()), header);
  if (int result = out_.write(header, sizeof header)) return result;
  return out_.write(e.storedName.data(), e.storedName.size());
}

// A file's compressed form going into the archive, with its status reports.
class EntryWriter::EntryOutput : public CompressionSink {
 public:
  // Holds references to the path and the entry, so it may be used only while the compress call
  // that creates it runs.
  EntryOutput(EntryWriter& writer, const std::string& path, ZipEntry* entry)
      : writer_(writer), call_(writer.call_), out_(writer.out_), path_(path), e_(*entry) {}

  // Each progress report also polls for cancellation, which ends the entry with ZIP_ERR_ABORT.
  int progress(uint32_t percent) override {
    call_.minorStatus(path_, percent);
    return call_.cancelled() ? ZIP_ERR_ABORT : 0;
  }

  // A small file's form is known before any byte is written, so its header goes out once with
  // final values, followed by the data.
  int small(const CompressedForm& form, const uint8_t* data, size_t size) override {
    take(form);
    if (int result = writer_.writeHeader(e_)) return result;
    return out_.write(data, size);
  }

  int largeBegin(uint16_t method) override {
    // Provisional header: the sizes and CRC are not known yet.
    e_.method = method;
    e_.versionNeeded = versionFor(method);
    // The data-descriptor flag marks the header as provisional; largeEnd clears it before the
    // rewrite.
    e_.flags |= zf::kFlagDataDescriptor;
    return writer_.writeHeader(e_);
  }

  int deflated(const uint8_t* data, size_t size) override { return out_.append(data, size); }
  int stored(const uint8_t* data, size_t size) override { return out_.write(data, size); }

  int largeEnd(const CompressedForm& form) override {
    // The header is rewritten in place at localOffset with the flag cleared and the real CRC and
    // sizes; its length is unchanged because the name is the same.
    e_.flags = static_cast<uint16_t>(e_.flags & ~zf::kFlagDataDescriptor);
    take(form);
    uint8_t header[zf::kLocalSize];
    encodeLocalHeader(e_, static_cast<uint16_t>(e_.storedName.size()), header);
    int result = out_.rewrite(e_.localOffset, header, sizeof header);
    // A read failure during the rewrite is reported with its own detail text through call_.fail.
    if (result == ZIP_ERR_READ) return call_.fail(ZIP_ERR_READ, call_.text(kTextDetailCantRewrite));
    return result;
  }

 private:
  // versionNeeded follows the method actually used, so a small file kept stored gets 10.
  void take(const CompressedForm& form) {
    e_.method = form.method;
    e_.versionNeeded = versionFor(form.method);
    e_.crc = form.crc;
    e_.compressedSize = form.compressedSize;
    e_.uncompressedSize = form.uncompressedSize;
    e_.internalAttributes = form.internalAttributes;
  }

  EntryWriter& writer_;
  Call& call_;
  OutputFile& out_;
  const std::string& path_;
  ZipEntry& e_;
};

int EntryWriter::compress(const NewName& source, const StoredName& storedName, ZipEntry* e, CompressionSupply& supply,
                          size_t job) {
  // Checked before anything is written: the name length must fit its 16-bit field and the entry's
  // offset a 32-bit one.
  if (storedName.bytes.size() > 0xFFFF || out_.position() > kMax32) return ZIP_ERR_BIG;
  e->name = source.name;
  e->storedName = storedName.bytes;
  e->versionMadeBy = call_.settings.ansiNames ? 0x0B14 : 20;
  e->flags = storedName.flags;
  e->time = source.time;
  // Sizes, CRC and attributes start at zero, which a directory, having no data, keeps.
  e->crc = e->compressedSize = e->uncompressedSize = 0;
  e->internalAttributes = 0;
  e->externalAttributes = source.isDirectory ? platform::kAttrDirectory : source.attributes;
  e->centralExtra.clear();
  e->comment.clear();
  // largeEnd rewrites the header at this offset once the data is written.
  e->localOffset = out_.position();
  e->localHeaderSize = static_cast<uint32_t>(zf::kLocalSize + storedName.bytes.size());
  e->descriptorSize = 0;
  e->selected = false;
  call_.minorStatus(source.path, 0);
  // A directory gets only its header with zero sizes; the supply is not consulted.
  if (source.isDirectory) {
    e->method = zf::kMethodStored;
    e->versionNeeded = kVersionStored;
    return writeHeader(*e);
  }
  EntryOutput output(*this, source.path, e);
  return supply.supply(job, source.path, output);
}

// Only localOffset changes, from its place in the old archive to the current end of the new one;
// e->span() bytes are copied from the old offset.
int EntryWriter::copy(platform::File* archive, ZipEntry* e) {
  if (out_.position() > kMax32) return ZIP_ERR_BIG;
  uint64_t from = e->localOffset;
  e->localOffset = out_.position();
  e->selected = false;
  return copyBytes(archive, from, e->span(), true);
}

int EntryWriter::copyBytes(platform::File* archive, uint64_t offset, uint64_t size, bool poll) {
  if (platform::fileSeek(archive, static_cast<int64_t>(offset), platform::kSeekSet, nullptr) != 0) return ZIP_ERR_READ;
  while (size) {
    size_t want = size < kPieceSize ? static_cast<size_t>(size) : kPieceSize;
    size_t got = 0;
    // A short read is an error: the old archive must hold every byte the span claims.
    if (platform::fileRead(archive, in_.get(), want, &got) != 0 || got != want) return ZIP_ERR_READ;
    if (int result = out_.write(in_.get(), got)) return result;
    size -= got;
    // With poll false no major progress is reported, but cancellation is checked after every piece
    // either way.
    if (poll) call_.pollMajor();
    if (call_.cancelled()) return ZIP_ERR_ABORT;
  }
  return 0;
}

}  // namespace zipengine
