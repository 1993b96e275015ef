/*
 * Implements the three readers over a shared core. readBytes fills a FileBuffer from an open file,
 * and sizeDiffers compares the found size with the expected one, where -1 accepts any. readFileAt
 * and readFromDirectory open a file, check its size before reading, and always close it again;
 * they write the actual size back only on success. download copies the web source's content into
 * the buffer.
 */
#include "installer/core/acquire_readers.h"

#include <string.h>

#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

ReadResult failWith(RunState& state, ReadResult why, int textId, const std::string& name) {
  state.errorMessage = platform::formatText(texts::installerText(textId), name);
  return why;
}

ReadResult noMemory(RunState& state) {
  state.errorMessage = texts::installerText(kInstallerTextNoMemory);
  return kReadNoMemory;
}

// Reads `length` bytes from the open file into a new buffer.
ReadResult readBytes(RunState& state, platform::File* file, const std::string& name, uint64_t length,
                     FileBuffer* out) {
  // A length above SIZE_MAX cannot be held in memory, so it is reported the same way as a failed
  // allocation.
  if (length > SIZE_MAX || !out->allocate(static_cast<size_t>(length))) return noMemory(state);
  size_t done = 0;
  while (done < out->size()) {
    size_t got = 0;
    // A read that returns zero bytes before the buffer is full is a short read rather than an
    // endless loop, and the partial buffer is dropped.
    if (platform::fileRead(file, out->data() + done, out->size() - done, &got) != 0 || got == 0) {
      out->reset();
      return failWith(state, kReadShort, kInstallerTextCannotRead, name);
    }
    done += got;
  }
  return kReadOk;
}

bool sizeDiffers(int64_t expected, uint64_t actual) {
  // Example: expected 1000 and actual 999 differ; expected -1 never differs from anything.
  return expected != -1 && static_cast<uint64_t>(expected) != actual;
}

}  // namespace

bool FileBuffer::allocate(size_t size) {
  // The former content is released first, so after a failure the buffer is empty with size 0.
  reset();
  bytes_.reset(platform::memoryAllocate(size));
  if (bytes_ == nullptr) return false;
  size_ = size;
  return true;
}

ReadResult readFileAt(RunState& state, const std::string& path, int64_t* size, FileBuffer* out) {
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareRead, &file) != 0) {
    return failWith(state, kReadCannotOpen, kInstallerTextCannotOpen, path);
  }
  uint64_t length = 0;
  ReadResult result = kReadOk;
  if (platform::fileSize(file, &length) != 0) {
    result = failWith(state, kReadShort, kInstallerTextCannotRead, path);
  } else if (sizeDiffers(*size, length)) {
    result = failWith(state, kReadSizeError, kInstallerTextSizeError, path);
  } else {
    result = readBytes(state, file, path, length, out);
  }
  platform::fileClose(file);
  // On any failure *size keeps the caller's value.
  if (result == kReadOk) *size = static_cast<int64_t>(length);
  return result;
}

ReadResult readFromInstallation(RunState& state, const char* name, int64_t* size, FileBuffer* out) {
  return readFileAt(state, state.commandLine.existingFolder + "\\" + name, size, out);
}

ReadResult readFromDirectory(RunState& state, const char* name, int64_t* size, FileBuffer* out) {
  const package::DirectoryEntry* entry =
      package::findPackagedFile(state.directory.data(), static_cast<int>(state.directory.size()), name);
  if (entry == nullptr) return failWith(state, kReadCannotOpen, kInstallerTextCannotOpen, name);
  // The size is checked against the directory entry before the executable is opened, so a mismatch
  // needs no file access.
  if (sizeDiffers(*size, entry->size)) return failWith(state, kReadSizeError, kInstallerTextSizeError, name);
  platform::File* file = nullptr;
  if (platform::fileOpen(state.ownPath.c_str(), platform::kOpenRead, platform::kShareRead, &file) != 0) {
    return failWith(state, kReadCannotOpen, kInstallerTextCannotOpen, name);
  }
  ReadResult result = kReadOk;
  // The file's bytes start at the entry's offset inside the own executable.
  if (platform::fileSeek(file, entry->offset, platform::kSeekSet, nullptr) != 0) {
    result = failWith(state, kReadShort, kInstallerTextCannotRead, name);
  } else {
    result = readBytes(state, file, name, entry->size, out);
  }
  platform::fileClose(file);
  if (result == kReadOk) *size = entry->size;
  return result;
}

ReadResult download(RunState& state, const char* name, int64_t* size, FileBuffer* out,
                    DownloadProgress* progress, int from, int to) {
  std::string content;
  WebFailure failure;
  if (state.web == nullptr ||
      !state.web->download(state.webPath + name, size, &content, progress, from, to, &failure)) {
    // The run's message and system code come from whatever the web source put into failure.
    state.errorMessage = failure.message;
    state.systemError = failure.systemError;
    return kReadWebFailure;
  }
  if (!out->allocate(content.size())) return noMemory(state);
  if (!content.empty()) memcpy(out->data(), content.data(), content.size());
  *size = static_cast<int64_t>(content.size());
  return kReadOk;
}

}  // namespace installer
