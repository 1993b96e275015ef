/*
 * Fetches an archive named in the file list into a target file. It either copies the bytes from
 * the directory appended to the own executable or downloads them in pieces. Both paths feed the
 * same ArchiveWriter, which creates the target with the first piece and remembers the first write
 * failure. The writer deletes the target on destruction unless finish succeeded. A failure of the
 * source gives kFetchFailed and a failure of the writer gives its own result; either way the run's
 * message and system code are set.
 */
#include "installer/core/archive_fetch.h"

#include "installer/core/walk_failure.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

// What a copy reads at a time: small enough to leave memory alone, large enough that
// the calls do not show in the time.
constexpr size_t kPiece = 64 * 1024;

// The temporary archive, created with its first piece (a download that fails before
// any byte arrived leaves nothing behind) and deleted when the fetch fails.
class ArchiveWriter : public DownloadSink {
 public:
  explicit ArchiveWriter(const std::string& path) : path_(path) {}
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;
  ~ArchiveWriter() { discard(); }

  // After a recorded failure every later call returns false at once, because open refuses to try
  // again.
  bool take(const char* bytes, size_t size) override {
    if (!open()) return false;
    int error = platform::fileWrite(file_, bytes, size);
    if (error != 0) return refuse(kFetchCannotWrite, error);
    return true;
  }
  // Closes the whole archive (an empty one is created now); its result.
  FetchResult finish() {
    if (!open()) return result_;
    int error = platform::fileClose(file_);
    file_ = nullptr;
    if (error != 0) refuse(kFetchCannotWrite, error);
    // Only a clean close marks the file as kept; any earlier failure leaves kept_ false, so the
    // destructor deletes the file.
    if (result_ == kFetchOk) kept_ = true;
    return result_;
  }
  FetchResult result() const { return result_; }
  int error() const { return error_; }

 private:
  bool open() {
    if (file_ != nullptr) return true;
    if (result_ != kFetchOk) return false;
    int error = platform::fileOpen(path_.c_str(), platform::kOpenWrite, platform::kShareNone, &file_);
    if (error != 0) return refuse(kFetchCannotCreate, error);
    return true;
  }
  bool refuse(FetchResult why, int error) {
    result_ = why;
    error_ = error;
    return false;
  }
  void discard() {
    if (file_ != nullptr) platform::fileClose(file_);
    file_ = nullptr;
    // A file whose creation failed is not deleted; every other outcome except kept removes the
    // partial archive.
    if (!kept_ && result_ != kFetchCannotCreate) platform::fileDelete(path_.c_str());
  }

  std::string path_;
  platform::File* file_ = nullptr;
  FetchResult result_ = kFetchOk;
  int error_ = 0;
  bool kept_ = false;
};

FetchResult failWith(RunState& state, int textId, const std::string& argument, int platformError) {
  state.errorMessage = platform::formatText(texts::installerText(textId), argument);
  state.systemError = systemErrorOf(platformError);
  return kFetchFailed;
}

// The writer's own failure as the run reports it.
FetchResult writerFailure(RunState& state, const ArchiveWriter& writer, const std::string& target) {
  int textId = writer.result() == kFetchCannotCreate ? kInstallerTextCannotCreate : kInstallerTextCannotWrite;
  state.errorMessage = platform::formatText(texts::installerText(textId), target);
  state.systemError = systemErrorOf(writer.error());
  // Unlike failWith, this returns the writer's own result, kFetchCannotCreate or
  // kFetchCannotWrite, rather than kFetchFailed.
  return writer.result();
}

FetchResult copyPieces(RunState& state, platform::File* from, const char* name, uint32_t size,
                       ArchiveWriter& writer, const std::string& target) {
  std::unique_ptr<void, platform::MemoryFree> piece(platform::memoryAllocate(kPiece));
  if (piece == nullptr) {
    state.errorMessage = texts::installerText(kInstallerTextNoMemory);
    state.systemError = systemErrorOf(platform::kErrNoMemory);
    return kFetchFailed;
  }
  char* bytes = static_cast<char*>(piece.get());
  uint32_t left = size;
  while (left > 0) {
    size_t got = 0;
    // Example: a size of 150000 reads 65536, 65536, then 18928 bytes; a read that returns zero
    // bytes before size is reached counts as a read failure.
    int error = platform::fileRead(from, bytes, left < kPiece ? left : kPiece, &got);
    if (error != 0 || got == 0) return failWith(state, kInstallerTextCannotRead, name, error);
    if (!writer.take(bytes, got)) return writerFailure(state, writer, target);
    left -= static_cast<uint32_t>(got);
  }
  // A size of 0 skips the loop, and finish then creates an empty archive.
  return writer.finish() == kFetchOk ? kFetchOk : writerFailure(state, writer, target);
}

FetchResult copyFromDirectory(RunState& state, const char* name, uint32_t size, const std::string& target,
                              RunProgress* progress) {
  const package::DirectoryEntry* entry =
      package::findPackagedFile(state.directory.data(), static_cast<int>(state.directory.size()), name);
  if (entry == nullptr) return failWith(state, kInstallerTextCannotOpen, name, platform::kErrNotFound);
  // Unlike the readers, the size must match exactly here, because no unknown size is allowed.
  if (entry->size != size) return failWith(state, kInstallerTextSizeError, name, 0);
  progress->setStatus(kInstallerTextWritingZip);
  platform::File* own = nullptr;
  int error = platform::fileOpen(state.ownPath.c_str(), platform::kOpenRead, platform::kShareRead, &own);
  if (error != 0) return failWith(state, kInstallerTextCannotOpen, name, error);
  // The writer is made only after the open succeeded, so an earlier failure never touches the
  // target.
  ArchiveWriter writer(target);
  FetchResult result;
  if ((error = platform::fileSeek(own, entry->offset, platform::kSeekSet, nullptr)) != 0) {
    result = failWith(state, kInstallerTextCannotRead, name, error);
  } else {
    result = copyPieces(state, own, name, size, writer, target);
  }
  // The executable is closed on both paths; the writer then goes out of scope and deletes the
  // target unless finish succeeded.
  platform::fileClose(own);
  return result;
}

FetchResult download(RunState& state, const char* name, uint32_t size, const std::string& target,
                     RunProgress* progress) {
  progress->setStatus(kInstallerTextDownloading);
  progress->setCurrentBar(0);
  std::string object = state.webPath + name;
  // Without a connection object there is nothing to download; the message names the whole web
  // object.
  if (state.web == nullptr) return failWith(state, kInstallerTextCannotDownload, object, 0);
  ArchiveWriter writer(target);
  WebFailure failure;
  bool done = state.web->downloadInPieces(object, size, &writer, progress, 0, 100, &failure);
  // A failed download with a healthy writer is the web source's failure; when the writer refused a
  // piece, a write failure is reported instead.
  if (!done && writer.result() == kFetchOk) {
    state.errorMessage = failure.message;
    state.systemError = failure.systemError;
    return kFetchFailed;
  }
  progress->setStatus(kInstallerTextWritingZip);
  // finish runs only after a complete download, so a partial file is never closed as kept.
  if (done) writer.finish();
  return writer.result() == kFetchOk ? kFetchOk : writerFailure(state, writer, target);
}

}  // namespace

FetchResult fetchArchive(RunState& state, const char* name, uint32_t size, const std::string& target,
                         RunProgress* progress) {
  // Only the appended directory and the web are sources here; uninstall mode plays no part.
  if (state.embedded) return copyFromDirectory(state, name, size, target, progress);
  return download(state, name, size, target, progress);
}

}  // namespace installer
