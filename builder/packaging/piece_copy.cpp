#include "piece_copy.h"

#include <string.h>

#include <new>

#include "package/package_format.h"
#include "strings/texts.h"

namespace builder {

PieceSource::~PieceSource() {
  if (file_) platform::fileClose(file_);
}

int PieceSource::open(const std::string& path) {
  if (platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file_) != 0) return kTextCantOpen;
  if (platform::fileSize(file_, &size_) != 0) return kTextCantRead;
  try {
    // Room for a piece and the end of the piece before it (a marker across the two).
    piece_.resize(kCopyPieceSize + package::kMarkerLength);
  } catch (const std::bad_alloc&) {
    return kTextCantAllocate;
  }
  return 0;
}

int PieceSource::readAt(uint64_t offset, uint8_t* into, size_t size) {
  if (platform::fileSeek(file_, static_cast<int64_t>(offset), platform::kSeekSet, nullptr) != 0) return kTextCantRead;
  size_t total = 0;
  while (total < size) {
    size_t got = 0;
    // A file that ends early (it shrank since its size was read) cannot be copied.
    if (platform::fileRead(file_, into + total, size - total, &got) != 0 || got == 0) return kTextCantRead;
    total += got;
  }
  return 0;
}

// The first offset of marker in the file: -1 when it is not there, -2 when the file
// cannot be read.
int64_t PieceSource::find(const char* marker) {
  const size_t keep = package::kMarkerLength - 1;
  size_t carried = 0;
  for (uint64_t at = 0; at < size_;) {
    const size_t want = size_ - at < kCopyPieceSize ? static_cast<size_t>(size_ - at) : kCopyPieceSize;
    if (readAt(at, piece_.data() + carried, want) != 0) return -2;
    const int64_t found = package::findTextArea(piece_.data(), carried + want, marker);
    if (found >= 0) return static_cast<int64_t>(at - carried) + found;
    at += want;
    const size_t window = carried + want;
    carried = window < keep ? window : keep;
    memmove(piece_.data(), piece_.data() + window - carried, carried);
  }
  return -1;
}

int PieceSource::textAreaPatch(const char* marker, const std::string& text, std::vector<BytePatch>& patches) {
  const int64_t found = find(marker);
  if (found == -2) return kTextCantRead;
  if (found < 0) return 0;
  BytePatch patch;
  patch.offset = static_cast<uint64_t>(found);
  const uint64_t rest = size_ - patch.offset;
  patch.bytes.assign(rest < package::kTextAreaSize ? static_cast<size_t>(rest) : package::kTextAreaSize, '\0');
  uint8_t* area = reinterpret_cast<uint8_t*>(&patch.bytes[0]);
  if (readAt(patch.offset, area, patch.bytes.size()) != 0) return kTextCantRead;
  // The area as it would be in the whole file: the text is cut at the file's end.
  package::fillTextArea(area, patch.bytes.size(), marker, text.c_str());
  patches.push_back(std::move(patch));
  return 0;
}

int PieceSource::copyTo(platform::File* out, const std::vector<BytePatch>& patches) {
  if (platform::fileSeek(file_, 0, platform::kSeekSet, nullptr) != 0) return kTextCantRead;
  for (uint64_t at = 0; at < size_;) {
    const size_t want = size_ - at < kCopyPieceSize ? static_cast<size_t>(size_ - at) : kCopyPieceSize;
    uint8_t* piece = piece_.data();
    if (int result = readAt(at, piece, want)) return result;
    for (const BytePatch& patch : patches) {
      const uint64_t from = patch.offset > at ? patch.offset : at;
      const uint64_t end = patch.offset + patch.bytes.size();
      const uint64_t to = end < at + want ? end : at + want;
      if (from < to) memcpy(piece + (from - at), patch.bytes.data() + (from - patch.offset), to - from);
    }
    if (platform::fileWrite(out, piece, want) != 0) return kCopyCantWrite;
    at += want;
  }
  return 0;
}

}  // namespace builder
