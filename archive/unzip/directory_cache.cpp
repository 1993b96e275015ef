#include "archive/unzip/directory_cache.h"

#include <stdlib.h>
#include <string.h>
#include "platform/memory.h"

namespace unzip {

void MemberList::release() {
  platform::memoryFree(members);
  platform::memoryFree(names);
  *this = MemberList();
}

const MemberList* DirectoryCache::find(const ArchiveState& state, archive::ArchiveSource& source) const {
  if (!keyed_ || state.size != size_ || state.ansiNames != ansiNames_ || state.lastWrite.low != lastWrite_.low ||
      state.lastWrite.high != lastWrite_.high || strcmp(state.fullPath, path_) != 0)
    return nullptr;
  // A file rewritten within the clock's resolution keeps its time: its end record
  // tells most such rewrites apart for the price of one small read.
  uint8_t end[sizeof list_.endRecord];
  if (!source.readAt(list_.endPosition, end, sizeof end) || memcmp(end, list_.endRecord, sizeof end) != 0)
    return nullptr;
  return &list_;
}

const MemberList* DirectoryCache::replace(MemberList* list, const ArchiveState* state) {
  list_.release();
  list_ = *list;
  *list = MemberList();
  keyed_ = state && strlen(state->fullPath) < sizeof path_;
  if (keyed_) {
    memcpy(path_, state->fullPath, strlen(state->fullPath) + 1);
    size_ = state->size;
    lastWrite_ = state->lastWrite;
    ansiNames_ = state->ansiNames;
  }
  return &list_;
}

void DirectoryCache::clear() {
  list_.release();
  keyed_ = false;
}

}  // namespace unzip
