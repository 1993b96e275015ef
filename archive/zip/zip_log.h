// The diagnostic log of a zipExecute call: the header with the engine's version and
// the local date and time, then the record field by field (flags in decimal, pointers
// in hexadecimal, the 16-bit fields as 4 hexadecimal digits, string fields followed
// by their text), the volume size list and a closing blank line.
#pragma once
#include <stddef.h>

#include "archive/zip/zip_call.h"

namespace zipengine {

void logHeader(Call& call);
void logRecord(Call& call);
// A record whose size is none of the four generations: its bytes as they are.
void logRawRecord(Call& call, const void* record, size_t size);

}  // namespace zipengine
