/*
 * Turns one file into its zip data without touching the archive, handing each result to a
 * CompressionSink. run opens the file, reads the first piece and picks a path: a file shorter than
 * one piece goes through runSmall, which deflates it in one call and keeps the deflated form only
 * when it is smaller; a file that fills the first piece goes through runLarge, which streams piece
 * by piece through deflatePiece and reports the final form only at the end. init must succeed
 * before run, since both paths use the in_ and out_ buffers and the one deflate stream, reused
 * from file to file.
 */
#include "archive/zip/entry_compressor.h"

#include <zlib.h>

#include "archive/common/message_display.h"
#include "archive/common/path_text.h"
#include "archive/common/zip_format.h"
#include "archive/common/zlib_memory.h"
#include "archive/zip/zip_command.h"
#include "platform/platform.h"

namespace zipengine {

namespace zf = archive::zipformat;

namespace {

// Largest value a 32-bit size or offset field of the local header can hold; a larger total ends
// the entry with ZIP_ERR_BIG.
constexpr uint64_t kMax32 = 0xFFFFFFFFu;

// Closes the opened file on every return path of run, the early error returns included.
class ClosingFile {
 public:
  ~ClosingFile() {
    if (file) platform::fileClose(file);
  }
  platform::File* file = nullptr;
};

}  // namespace

EntryCompressor::EntryCompressor(const CompressionOptions& options) : options_(options) {}

EntryCompressor::~EntryCompressor() {
  if (stream_) {
    deflateEnd(stream_);
    platform::memoryFree(stream_);
  }
}

int EntryCompressor::init() {
  in_.reset(static_cast<uint8_t*>(platform::memoryAllocate(kPieceSize)));
  stream_ = archive::newZlibStream();
  if (!in_ || !stream_) return ZIP_ERR_MEMORY;
  // Raw deflate (no zlib header), a 32 KB window and memory level 8, as zip uses.
  int level = options_.level < 1 ? 1 : options_.level;
  // Level 0 still initialises deflate at level 1: run sends level 0 files down the stored path, so
  // they never reach deflate.
  if (deflateInit2(stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    platform::memoryFree(stream_);
    stream_ = nullptr;
    return ZIP_ERR_MEMORY;
  }
  // Room for a whole piece deflated, and for a stored piece.
  outSize_ = deflateBound(stream_, kPieceSize);
  // Keeping outSize_ at least kPieceSize makes largestBlock cover a stored piece sent from in_ as
  // well as a deflated buffer from out_.
  if (outSize_ < kPieceSize) outSize_ = kPieceSize;
  out_.reset(static_cast<uint8_t*>(platform::memoryAllocate(outSize_)));
  return out_ ? 0 : ZIP_ERR_MEMORY;
}

// Splits storeSuffixes on ':' and matches each non-empty part against the end of path, case
// ignored: for ".zip::.JPG" and "a.jpg" the parts are ".zip", "" (skipped) and ".JPG", and the
// last matches.
bool EntryCompressor::storedBySuffix(const std::string& path) const {
  if (!options_.storeSuffixesInForce) return false;
  const std::string& list = options_.storeSuffixes;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string suffix = list.substr(start, end - start);
    if (!suffix.empty() && archive::endsWithNoCase(path.c_str(), suffix.c_str())) return true;
    start = end + 1;
  }
  return false;
}

int EntryCompressor::run(const std::string& path, CompressionSink& sink) {
  ClosingFile file;
  // Other programs may go on reading and writing the file meanwhile.
  if (platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file.file) != 0) return kCannotOpen;
  uint64_t total = 0;
  // The size only scales the progress percentages.
  platform::fileSize(file.file, &total);
  const bool store = options_.level == 0 || storedBySuffix(path);
  size_t got = 0;
  if (platform::fileRead(file.file, in_.get(), kPieceSize, &got) != 0) return ZIP_ERR_READ;
  // A full first piece means the file may go on, so it is streamed; a short read means the whole
  // file is already in in_. A file of exactly kPieceSize bytes takes the large path, whose next
  // read returns 0.
  if (got == kPieceSize) return runLarge(file.file, got, total, store, sink);
  if (int answer = sink.progress(archive::minorPercent(got, total))) return answer;
  return runSmall(got, store, sink);
}

int EntryCompressor::runSmall(size_t size, bool store, CompressionSink& sink) {
  CompressedForm form;
  // CRC and size are set first and the method starts as stored; an empty file skips deflate and
  // stays stored with CRC 0.
  form.crc = static_cast<uint32_t>(crc32(0, in_.get(), static_cast<uInt>(size)));
  form.uncompressedSize = static_cast<uint32_t>(size);
  form.method = zf::kMethodStored;
  const uint8_t* data = in_.get();
  size_t dataSize = size;
  if (size && !store) {
    // The stream is shared by every file this compressor handles, so it is reset before each one.
    deflateReset(stream_);
    stream_->next_in = in_.get();
    stream_->avail_in = static_cast<uInt>(size);
    stream_->next_out = out_.get();
    stream_->avail_out = static_cast<uInt>(outSize_);
    // out_ holds deflateBound of a whole piece, so one Z_FINISH call must end the stream; anything
    // else becomes ZIP_ERR_LOGIC.
    if (deflate(stream_, Z_FINISH) != Z_STREAM_END) return ZIP_ERR_LOGIC;
    size_t packed = outSize_ - stream_->avail_out;
    // deflate's text-or-binary guess sets the internal attribute even when the data ends up
    // stored.
    form.internalAttributes = stream_->data_type == Z_TEXT ? 1 : 0;
    // The whole file was one piece: keep it stored when deflate does not shrink it.
    if (packed < size) {
      form.method = zf::kMethodDeflated;
      data = out_.get();
      dataSize = packed;
    }
  }
  form.compressedSize = static_cast<uint32_t>(dataSize);
  return sink.small(form, data, dataSize);
}

// Feeds one piece to deflate and hands each filled out_ buffer to sink.deflated, adding its length
// to *written. A middle piece loops until deflate has taken all input (Z_NO_FLUSH may produce
// nothing); the final call, with no input and Z_FINISH, loops until Z_STREAM_END so all buffered
// output is flushed.
int EntryCompressor::deflatePiece(const uint8_t* data, size_t size, bool last, uint64_t* written,
                                  CompressionSink& sink) {
  stream_->next_in = const_cast<Bytef*>(data);
  stream_->avail_in = static_cast<uInt>(size);
  for (;;) {
    stream_->next_out = out_.get();
    stream_->avail_out = static_cast<uInt>(outSize_);
    int status = deflate(stream_, last ? Z_FINISH : Z_NO_FLUSH);
    if (status == Z_STREAM_ERROR) return ZIP_ERR_LOGIC;
    size_t produced = outSize_ - stream_->avail_out;
    *written += produced;
    if (produced)
      if (int answer = sink.deflated(out_.get(), produced)) return answer;
    if (last ? status == Z_STREAM_END : stream_->avail_in == 0) return 0;
  }
}

int EntryCompressor::runLarge(platform::File* file, size_t firstSize, uint64_t total, bool store,
                              CompressionSink& sink) {
  // The method is fixed before any byte is written, since largeBegin writes the provisional
  // header; a stored large file stays stored, and CRC and sizes reach the sink only through
  // largeEnd.
  CompressedForm form;
  form.method = store ? zf::kMethodStored : zf::kMethodDeflated;
  if (int answer = sink.largeBegin(form.method)) return answer;
  if (!store) deflateReset(stream_);

  uint32_t crc = 0;
  uint64_t read = 0, written = 0;
  size_t size = firstSize;
  // size holds the length of the piece just read; a read of 0 bytes ends the loop.
  while (size) {
    crc = static_cast<uint32_t>(crc32(crc, in_.get(), static_cast<uInt>(size)));
    read += size;
    int answer = store ? sink.stored(in_.get(), size) : deflatePiece(in_.get(), size, false, &written, sink);
    if (answer) return answer;
    // Stored bytes pass through unchanged, so they count as written one for one.
    if (store) written += size;
    if (int answer = sink.progress(archive::minorPercent(read, total))) return answer;
    // Checked after every piece, so a file stops as soon as either total passes 4294967295 bytes,
    // before more is read.
    if (read > kMax32 || written > kMax32) return ZIP_ERR_BIG;
    if (platform::fileRead(file, in_.get(), kPieceSize, &size) != 0) return ZIP_ERR_READ;
  }
  if (!store) {
    if (int answer = deflatePiece(nullptr, 0, true, &written, sink)) return answer;
    form.internalAttributes = stream_->data_type == Z_TEXT ? 1 : 0;
  }
  // Finishing the stream can still add bytes, so the compressed total is checked again.
  if (written > kMax32) return ZIP_ERR_BIG;
  form.crc = crc;
  form.compressedSize = static_cast<uint32_t>(written);
  form.uncompressedSize = static_cast<uint32_t>(read);
  return sink.largeEnd(form);
}

}  // namespace zipengine
