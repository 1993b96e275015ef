// What an unzip call tells about itself: the texts of its error codes, the final
// report of a failed call and the diagnostic log.
//
// The final report is "Varnok UnZIP Error: <code text> (<detail>)\n" (or without the
// parenthesis when there is no detail). It is appended to the diagnostic log when the
// record switches the log on, and shown as a type-11 message ("Varnok UnZIP Alert")
// unless the call is quiet. The code's text passes through the caller's text lookup
// (message type 13, key 256 + code) first.
#pragma once
#include <stdint.h>

#include "archive/common/diagnostic_log.h"

namespace unzip {

struct Call;

// Writes the log header and one line per field of the caller's record (the fields
// of its generation).
void logRecord(archive::DiagnosticLog* log, const Call& call, uint32_t callerSize);
// Shows and logs the failure of the call (nothing for code 0), then logs the
// response line, "returnCount" and the return string pointer.
void reportEnd(archive::DiagnosticLog* log, const Call& call);

}  // namespace unzip
