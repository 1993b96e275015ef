/*
 * Copies the running installer's own file to a target in 64 KiB pieces through one buffer,
 * stopping before the first packaged file when a Package is appended. writeInstalledCopy opens the
 * own file, allocates the piece, reads the size and opens the target, in that order, closing
 * whatever is already open on each early exit. copyPieces then moves imageLength bytes. On a
 * failure the partial target is deleted, and the message names the side at fault: ownPath for read
 * errors, the target for create and write errors.
 */
#include "installer/core/installed_copy.h"

#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

constexpr size_t kPieceSize = 64 * 1024;

int fail(RunState& state, int code, int textId, const std::string& name) {
  state.errorMessage = platform::formatText(texts::installerText(textId), name);
  return code;
}

// Copies `length` bytes from `from` to `to`; 0 or the code of the side that failed.
int copyPieces(platform::File* from, platform::File* to, uint64_t length, uint8_t* piece) {
  while (length > 0) {
    size_t want = length < kPieceSize ? static_cast<size_t>(length) : kPieceSize;
    size_t got = 0;
    // A read of zero bytes means the file ended before `length` was reached; it counts as a read
    // failure so the loop cannot spin forever.
    if (platform::fileRead(from, piece, want, &got) != 0 || got == 0) return kInstalledCopyCannotRead;
    if (platform::fileWrite(to, piece, got) != 0) return kInstalledCopyCannotWrite;
    length -= got;
  }
  return 0;
}

}  // namespace

uint64_t imageLength(const RunState& state, uint64_t fileSize) {
  if (!state.embedded || state.directory.empty()) return fileSize;
  // The lowest offset among directory entries marks where the Package starts. For example, entries
  // at 50000 and 80000 in a 200000-byte file give 50000. A run that is not embedded, or has an
  // empty directory, copies the whole file.
  uint64_t first = fileSize;
  for (const package::DirectoryEntry& entry : state.directory) {
    if (entry.offset < first) first = entry.offset;
  }
  return first;
}

int writeInstalledCopy(RunState& state, const std::string& target) {
  platform::File* own = nullptr;
  if (platform::fileOpen(state.ownPath.c_str(), platform::kOpenRead, platform::kShareRead, &own) != 0) {
    return fail(state, kInstalledCopyCannotRead, kInstallerTextCannotOpen, state.ownPath);
  }
  uint64_t size = 0;
  std::unique_ptr<void, platform::MemoryFree> piece(platform::memoryAllocate(kPieceSize));
  if (piece == nullptr) {
    platform::fileClose(own);
    // Out of memory is reported with the read code and a message that names no file.
    state.errorMessage = texts::installerText(kInstallerTextNoMemory);
    return kInstalledCopyCannotRead;
  }
  if (platform::fileSize(own, &size) != 0) {
    platform::fileClose(own);
    return fail(state, kInstalledCopyCannotRead, kInstallerTextCannotRead, state.ownPath);
  }
  platform::File* copy = nullptr;
  if (platform::fileOpen(target.c_str(), platform::kOpenWrite, platform::kShareNone, &copy) != 0) {
    platform::fileClose(own);
    return fail(state, kInstalledCopyCannotCreate, kInstallerTextCannotWriteFile, target);
  }
  int code = copyPieces(own, copy, imageLength(state, size), static_cast<uint8_t*>(piece.get()));
  platform::fileClose(own);
  // A failed close of the copy means buffered data may not have reached the disk. It becomes a
  // write failure only when copying itself succeeded, so an earlier code is kept.
  if (platform::fileClose(copy) != 0 && code == 0) code = kInstalledCopyCannotWrite;
  if (code == 0) return 0;
  platform::fileDelete(target.c_str());
  if (code == kInstalledCopyCannotRead) return fail(state, code, kInstallerTextCannotRead, state.ownPath);
  return fail(state, code, kInstallerTextCannotWriteFile, target);
}

}  // namespace installer
