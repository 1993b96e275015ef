/*
 * MemberReader decodes one member's data at a time, either stored or deflated. It finds the data
 * through the local header, checks it against the central directory bounds, and passes the bytes
 * in chunks to a sink callback. Its buffers and inflater are allocated lazily by init, kept for
 * later members and freed by the destructor, so init must succeed before extract is called. The
 * uncompressed size and the CRC are checked at the end. The sink's nonzero return or any read or
 * format failure ends the member, with the failure recorded in the caller's Failure.
 */
#include "archive/unzip/member_data.h"

#include <new>

#include "archive/common/byte_reader.h"
#include "archive/common/crc32.h"
#include "archive/common/inflater.h"
#include "archive/common/zip_format.h"
#include "archive/unzip/unzip.h"
#include "archive/unzip/zip_directory.h"
#include "platform/memory.h"
#include "platform/platform.h"

namespace unzip {

namespace zf = archive::zipformat;

namespace {

// Compressed input is read in 64 KiB chunks; the 128 KiB output buffer also serves as the read
// buffer for stored members.
constexpr size_t kInputSize = 64 * 1024;
constexpr size_t kOutputSize = 128 * 1024;

const char kLocalIncorrect[] = "local offset in central hdr incorrect for ";
const char kReadProblem[] = "Problem reading ZIP file";

// Reads up to size bytes; a short read is the end of the member area.
int readSome(platform::File* file, uint8_t* buffer, size_t size, size_t* got) {
  // Any read error becomes -1; a short but successful read is left for the caller to judge by got.
  return platform::fileRead(file, buffer, size, got) == 0 ? 0 : -1;
}

}  // namespace

MemberReader::~MemberReader() {
  if (inflater_) {
    // The inflater was built with placement new on raw memory, so its destructor is run before the
    // block is freed.
    inflater_->~Inflater();
    platform::memoryFree(inflater_);
  }
  platform::memoryFree(input_);
  platform::memoryFree(output_);
}

int MemberReader::init(Failure* failure) {
  if (input_ && output_ && inflater_) return 0;
  // Only the missing pieces are allocated, so a retry after a partial allocation failure does not
  // leak or reallocate.
  if (!input_) input_ = static_cast<uint8_t*>(platform::memoryAllocate(kInputSize));
  if (!output_) output_ = static_cast<uint8_t*>(platform::memoryAllocate(kOutputSize));
  if (!inflater_) {
    if (void* block = platform::memoryAllocate(sizeof(archive::Inflater))) inflater_ = new (block) archive::Inflater;
  }
  if (!input_ || !output_ || !inflater_) return failure->set(UNZIP_NO_MEMORY, "Error allocating memory from local heap");
  return 0;
}

bool MemberReader::knownMethod(uint16_t method) { return method == zf::kMethodStored || method == zf::kMethodDeflated; }

int MemberReader::extract(const ZipDirectory& archive, uint32_t i, DataSink sink, void* sinkContext, Failure* failure) {
  const Member& m = archive.members[i];
  const char* name = archive.name(i);
  if (!knownMethod(m.method)) return failure->set(UNZIP_UNKNOWN_METHOD, nullptr, name);

  // The local header: only its name and extra lengths are used (the central
  // directory has the sizes, also when a data descriptor follows the data).
  uint8_t header[zf::kLocalSize];
  size_t got = 0;
  // The whole fixed local header must lie before the central directory; the first test also keeps
  // the subtraction from wrapping.
  if (m.localOffset > archive.centralStart || archive.centralStart - m.localOffset < zf::kLocalSize)
    return failure->set(UNZIP_BAD_STRUCTURE, kLocalIncorrect, name);
  // A read or seek that fails is the disk's fault, not a damaged header.
  if (platform::fileSeek(archive.file, static_cast<int64_t>(m.localOffset), platform::kSeekSet, nullptr) != 0 ||
      readSome(archive.file, header, sizeof header, &got) != 0)
    return failure->set(UNZIP_NOT_FOUND, kReadProblem);
  if (got != sizeof header) return failure->set(UNZIP_BAD_STRUCTURE, kLocalIncorrect, name);
  archive::ByteReader local(header, sizeof header);
  if (local.u32() != zf::kLocalSignature) return failure->set(UNZIP_BAD_STRUCTURE, kLocalIncorrect, name);
  // The signature already consumed 4 bytes, so this skip lands on the name-length field, which is
  // followed by the extra-field length.
  local.skip(zf::kLocalNameLength - 4);
  // Example: localOffset 100, name length 8 and extra length 4 put the data at 100 + kLocalSize +
  // 12.
  const uint64_t dataStart = m.localOffset + zf::kLocalSize + local.u16() + local.u16();
  // The compressed data must end at or before the central directory; the first test keeps the
  // subtraction from wrapping.
  if (dataStart > archive.centralStart || archive.centralStart - dataStart < m.compressedSize)
    return failure->set(UNZIP_END_OF_FILE, nullptr, name);
  // Without a name or extra field the file position after the header read is already dataStart, so
  // no seek is needed.
  if (dataStart != m.localOffset + zf::kLocalSize &&
      platform::fileSeek(archive.file, static_cast<int64_t>(dataStart), platform::kSeekSet, nullptr) != 0)
    return failure->set(UNZIP_NOT_FOUND, kReadProblem);

  uint32_t crc = 0;
  uint64_t remaining = m.compressedSize;
  if (m.method == zf::kMethodStored) {
    // Stored data is copied as-is, so differing sizes can only mean a damaged entry.
    if (m.compressedSize != m.uncompressedSize) return failure->set(UNZIP_BAD_STRUCTURE, nullptr, name);
    while (remaining > 0) {
      const size_t want = remaining < kOutputSize ? static_cast<size_t>(remaining) : kOutputSize;
      if (readSome(archive.file, output_, want, &got) != 0)
        return failure->set(UNZIP_NOT_FOUND, kReadProblem);
      // A short read means the member runs past the end of the file.
      if (got != want) return failure->set(UNZIP_END_OF_FILE, nullptr, name);
      crc = archive::crc32Update(crc, output_, got);
      if (int code = sink(sinkContext, output_, got)) return code;
      remaining -= got;
    }
  } else {
    archive::Inflater* z = inflater_;
    // The inflater is reset for each member; availIn = 0 forces the first chunk to be read.
    z->reset();
    z->availIn = 0;
    uint64_t produced = 0;
    for (;;) {
      // Input is refilled only after the inflater has used up the previous chunk.
      if (z->availIn == 0 && remaining > 0) {
        const size_t want = remaining < kInputSize ? static_cast<size_t>(remaining) : kInputSize;
        if (readSome(archive.file, input_, want, &got) != 0)
          return failure->set(UNZIP_NOT_FOUND, kReadProblem);
        if (got != want) return failure->set(UNZIP_END_OF_FILE, nullptr, name);
        remaining -= got;
        z->nextIn = input_;
        z->availIn = got;
      }
      z->nextOut = output_;
      z->availOut = kOutputSize;
      const archive::Inflater::Status result = z->run();
      const size_t out = kOutputSize - z->availOut;
      if (out) {
        // More data than the stored size: damaged, or a lie; stop before writing it.
        if (m.uncompressedSize - produced < out) return failure->set(UNZIP_BAD_CRC, nullptr, name);
        produced += out;
        crc = archive::crc32Update(crc, output_, out);
        if (int code = sink(sinkContext, output_, out)) return code;
      }
      // kDone is tested only after the final block of output has been written.
      if (result == archive::Inflater::kDone) break;
      if (result == archive::Inflater::kDamaged) return failure->set(UNZIP_BAD_CRC, nullptr, name);
      if (result == archive::Inflater::kNoMemory) return failure->set(UNZIP_NO_MEMORY, nullptr, name);
      // The inflater wants more input but the member's compressed bytes are all read: the stream
      // is truncated.
      if (result == archive::Inflater::kNeedInput && remaining == 0)
        return failure->set(UNZIP_END_OF_FILE, nullptr, name);
    }
    // This catches a stream that ends with less output than the stored size.
    if (produced != m.uncompressedSize) return failure->set(UNZIP_BAD_CRC, nullptr, name);
  }
  // The CRC covers every byte passed to the sink, for stored and deflated members alike.
  if (crc != m.crc) return failure->set(UNZIP_BAD_CRC, nullptr, name);
  return 0;
}

}  // namespace unzip
