/*
 * Recognises the caller's ZIPCOMMAND generation by its structSize and copies it into a full-size,
 * zero-filled record. It also reads single fields from a record whose size is not trusted,
 * returning zero for any field the record does not fully hold.
 */
#include "archive/zip/zip_record.h"

#include <string.h>

namespace zipengine {

int conventionOfSize(uint32_t size) {
  static const uint32_t kSizes[4] = {ZIPCOMMAND_SIZE_GEN1, ZIPCOMMAND_SIZE_GEN2, ZIPCOMMAND_SIZE_GEN3,
                                     ZIPCOMMAND_SIZE_GEN4};
  return archive::conventionOfSize(size, kSizes);
}

bool copyRecord(const ZIPCOMMAND* caller, ZIPCOMMAND* full) {
  // Zeroing first means a rejected record leaves full all zero, and fields past a shorter
  // generation read as zero.
  memset(full, 0, sizeof *full);
  if (!caller || conventionOfSize(caller->structSize) == 0) return false;
  memcpy(full, caller, caller->structSize);
  return true;
}

int32_t fieldIfPresent(const ZIPCOMMAND* caller, size_t offset) {
  // For example, offset 200 in a 202-byte record gives 0, since 204 > 202. memcpy reads the value
  // without any alignment requirement.
  if (!caller || offset + sizeof(int32_t) > caller->structSize || offset + sizeof(int32_t) > sizeof(ZIPCOMMAND))
    return 0;
  int32_t value;
  memcpy(&value, reinterpret_cast<const char*>(caller) + offset, sizeof value);
  return value;
}

const void* pointerIfPresent(const ZIPCOMMAND* caller, size_t offset) {
  if (!caller || offset + sizeof(void*) > caller->structSize || offset + sizeof(void*) > sizeof(ZIPCOMMAND))
    return nullptr;
  const void* value;
  memcpy(&value, reinterpret_cast<const char*>(caller) + offset, sizeof value);
  return value;
}

}  // namespace zipengine
