// The caller's ZIPCOMMAND turned into the engine's full-size copy: the generation is
// recognised by the record size, the fields it lacks are zero.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/zip/zip_command.h"

namespace zipengine {

// The callback convention of a record size: 100, 200, 300 or 500; 0 when the size is
// none of the four generations.
int conventionOfSize(uint32_t size);

// Copies the caller's record into full (zero-filled past the caller's generation).
// False when the size is not one of the four.
bool copyRecord(const ZIPCOMMAND* caller, ZIPCOMMAND* full);

// A field of a record whose size is not trusted: the value when the caller's record
// (structSize bytes, capped at the full record) holds the whole field, else zero.
int32_t fieldIfPresent(const ZIPCOMMAND* caller, size_t offset);
const void* pointerIfPresent(const ZIPCOMMAND* caller, size_t offset);

}  // namespace zipengine
