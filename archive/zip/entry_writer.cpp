#include "archive/zip/entry_writer.h"

#include <zlib.h>

#include "archive/common/byte_reader.h"
#include "archive/common/message_display.h"
#include "archive/common/path_text.h"
#include "archive/common/zip_format.h"
#include "archive/common/zlib_memory.h"
#include "archive/zip/zip_texts.h"
#include "platform/platform.h"

namespace zipengine {

namespace zf = archive::zipformat;

namespace {

constexpr uint64_t kMax32 = 0xFFFFFFFFu;
constexpr uint16_t kVersionStored = 10;
constexpr uint16_t kVersionDeflated = 20;

uint16_t versionFor(uint16_t method) { return method == zf::kMethodDeflated ? kVersionDeflated : kVersionStored; }

}  // namespace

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

EntryWriter::~EntryWriter() {
  if (stream_) {
    deflateEnd(stream_);
    platform::memoryFree(stream_);
  }
}

int EntryWriter::init() {
  in_.reset(static_cast<uint8_t*>(platform::memoryAllocate(kPieceSize)));
  stream_ = archive::newZlibStream();
  if (!in_ || !stream_) return ZIP_ERR_MEMORY;
  // Raw deflate (no zlib header), a 32 KB window and memory level 8, as zip uses.
  int level = call_.settings.level < 1 ? 1 : call_.settings.level;
  if (deflateInit2(stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    platform::memoryFree(stream_);
    stream_ = nullptr;
    return ZIP_ERR_MEMORY;
  }
  scratchSize_ = deflateBound(stream_, kPieceSize);
  scratch_.reset(static_cast<uint8_t*>(platform::memoryAllocate(scratchSize_)));
  return scratch_ ? 0 : ZIP_ERR_MEMORY;
}

bool EntryWriter::storedBySuffix(const std::string& path) const {
  const Settings& s = call_.settings;
  if (!s.storeSuffixesInForce) return false;
  size_t start = 0;
  while (start <= s.storeSuffixes.size()) {
    size_t end = s.storeSuffixes.find(':', start);
    if (end == std::string::npos) end = s.storeSuffixes.size();
    std::string suffix = s.storeSuffixes.substr(start, end - start);
    if (!suffix.empty() && archive::endsWithNoCase(path.c_str(), suffix.c_str())) return true;
    start = end + 1;
  }
  return false;
}

int EntryWriter::writeHeader(const ZipEntry& e) {
  uint8_t header[zf::kLocalSize];
  encodeLocalHeader(e, static_cast<uint16_t>(e.storedName.size()), header);
  if (int result = out_.write(header, sizeof header)) return result;
  return out_.write(e.storedName.data(), e.storedName.size());
}

int EntryWriter::compress(const NewName& source, const StoredName& storedName, ZipEntry* e) {
  if (storedName.bytes.size() > 0xFFFF || out_.position() > kMax32) return ZIP_ERR_BIG;
  e->name = source.name;
  e->storedName = storedName.bytes;
  e->versionMadeBy = call_.settings.ansiNames ? 0x0B14 : 20;
  e->flags = storedName.flags;
  e->time = source.time;
  e->crc = e->compressedSize = e->uncompressedSize = 0;
  e->internalAttributes = 0;
  e->externalAttributes = source.isDirectory ? platform::kAttrDirectory : source.attributes;
  e->centralExtra.clear();
  e->comment.clear();
  e->localOffset = out_.position();
  e->localHeaderSize = static_cast<uint32_t>(zf::kLocalSize + storedName.bytes.size());
  e->descriptorSize = 0;
  e->selected = false;
  call_.minorStatus(source.path, 0);
  if (source.isDirectory) {
    e->method = zf::kMethodStored;
    e->versionNeeded = kVersionStored;
    return writeHeader(*e);
  }

  platform::File* file = nullptr;
  // Other programs may go on reading and writing the file meanwhile.
  if (platform::fileOpen(source.path.c_str(), platform::kOpenRead, platform::kShareAll, &file) != 0)
    return kCannotOpen;
  uint64_t total = 0;
  platform::fileSize(file, &total);
  bool store = call_.settings.level == 0 || storedBySuffix(source.path);
  size_t got = 0;
  int result = platform::fileRead(file, in_.get(), kPieceSize, &got) == 0 ? 0 : ZIP_ERR_READ;
  if (result == 0) {
    if (got < kPieceSize) {
      call_.minorStatus(source.path, archive::minorPercent(got, total));
      result = call_.cancelled() ? ZIP_ERR_ABORT : compressSmall(source, got, e, store);
    } else {
      result = compressLarge(source, file, got, total, e, store);
    }
  }
  platform::fileClose(file);
  return result;
}

int EntryWriter::compressSmall(const NewName&, size_t size, ZipEntry* e, bool store) {
  e->crc = static_cast<uint32_t>(crc32(0, in_.get(), static_cast<uInt>(size)));
  e->uncompressedSize = static_cast<uint32_t>(size);
  const uint8_t* data = in_.get();
  size_t dataSize = size;
  e->method = zf::kMethodStored;
  if (size && !store) {
    deflateReset(stream_);
    stream_->next_in = in_.get();
    stream_->avail_in = static_cast<uInt>(size);
    stream_->next_out = scratch_.get();
    stream_->avail_out = static_cast<uInt>(scratchSize_);
    if (deflate(stream_, Z_FINISH) != Z_STREAM_END) return ZIP_ERR_LOGIC;
    size_t packed = scratchSize_ - stream_->avail_out;
    e->internalAttributes = stream_->data_type == Z_TEXT ? 1 : 0;
    // The whole file was one piece: keep it stored when deflate does not shrink it.
    if (packed < size) {
      e->method = zf::kMethodDeflated;
      data = scratch_.get();
      dataSize = packed;
    }
  }
  e->versionNeeded = versionFor(e->method);
  e->compressedSize = static_cast<uint32_t>(dataSize);
  if (int result = writeHeader(*e)) return result;
  return out_.write(data, dataSize);
}

int EntryWriter::deflatePiece(const uint8_t* data, size_t size, bool last, uint64_t* written) {
  stream_->next_in = const_cast<Bytef*>(data);
  stream_->avail_in = static_cast<uInt>(size);
  for (;;) {
    uint8_t* at = nullptr;
    size_t room = 0;
    if (int result = out_.space(&at, &room)) return result;
    stream_->next_out = at;
    stream_->avail_out = static_cast<uInt>(room);
    int status = deflate(stream_, last ? Z_FINISH : Z_NO_FLUSH);
    if (status == Z_STREAM_ERROR) return ZIP_ERR_LOGIC;
    size_t produced = room - stream_->avail_out;
    out_.commit(produced);
    *written += produced;
    if (last ? status == Z_STREAM_END : stream_->avail_in == 0) return 0;
  }
}

int EntryWriter::compressLarge(const NewName& source, platform::File* file, size_t firstSize, uint64_t total,
                               ZipEntry* e, bool store) {
  // Provisional header: the sizes and CRC are not known yet.
  e->method = store ? zf::kMethodStored : zf::kMethodDeflated;
  e->versionNeeded = versionFor(e->method);
  e->flags |= zf::kFlagDataDescriptor;
  if (int result = writeHeader(*e)) return result;
  if (!store) deflateReset(stream_);

  uint32_t crc = 0;
  uint64_t read = 0, written = 0;
  size_t size = firstSize;
  while (size) {
    crc = static_cast<uint32_t>(crc32(crc, in_.get(), static_cast<uInt>(size)));
    read += size;
    int result = store ? out_.write(in_.get(), size) : deflatePiece(in_.get(), size, false, &written);
    if (result) return result;
    if (store) written += size;
    call_.minorStatus(source.path, archive::minorPercent(read, total));
    if (call_.cancelled()) return ZIP_ERR_ABORT;
    if (read > kMax32 || written > kMax32) return ZIP_ERR_BIG;
    if (platform::fileRead(file, in_.get(), kPieceSize, &size) != 0) return ZIP_ERR_READ;
  }
  if (!store) {
    if (int result = deflatePiece(nullptr, 0, true, &written)) return result;
    e->internalAttributes = stream_->data_type == Z_TEXT ? 1 : 0;
  }
  if (written > kMax32) return ZIP_ERR_BIG;

  e->flags = static_cast<uint16_t>(e->flags & ~zf::kFlagDataDescriptor);
  e->crc = crc;
  e->compressedSize = static_cast<uint32_t>(written);
  e->uncompressedSize = static_cast<uint32_t>(read);
  uint8_t header[zf::kLocalSize];
  encodeLocalHeader(*e, static_cast<uint16_t>(e->storedName.size()), header);
  int result = out_.rewrite(e->localOffset, header, sizeof header);
  if (result == ZIP_ERR_READ) return call_.fail(ZIP_ERR_READ, call_.text(kTextDetailCantRewrite));
  return result;
}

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
    if (platform::fileRead(archive, in_.get(), want, &got) != 0 || got != want) return ZIP_ERR_READ;
    if (int result = out_.write(in_.get(), got)) return result;
    size -= got;
    if (poll) call_.pollMajor();
    if (call_.cancelled()) return ZIP_ERR_ABORT;
  }
  return 0;
}

}  // namespace zipengine
