// Extraction (or test) of one member into the call's destination.
//
// Order: the name is turned into a target path and refused when it would leave the
// destination (28, detail "name points outside the destination: " + name; a
// zero-length name: 3, "zero-length name for entry #" + number); volume labels (46),
// encrypted members (44) and unknown methods (42) are refused; the folders are
// created (28); a target equal to the archive itself is skipped (49); freshen and
// update decide; an existing target is replaced, skipped (49), asked about, or ends
// the call (48); the file is created (28), written (50 when the disk is full),
// checked (39) and given the member's times and attributes. On any failure after
// creation the file is deleted, unless testing or wUnzipSubOptions bit 6.
//
// Returns 0, 49 (skipped: the call goes on), or the failure code (recorded in the
// call's failure).
#pragma once
#include <stdint.h>

namespace unzip {

struct Call;

int extractMember(Call* call, uint32_t index);

}  // namespace unzip
