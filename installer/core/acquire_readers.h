// The readers of the Package's files, one per source: a folder (the existing
// installation, or any path), the directory appended to the own executable, and the
// web server. Each fills a FileBuffer of the file's size and checks it against an
// expected size (-1 when not known; on return the actual size). On failure the run's
// error message is set and the reader answers why.
#pragma once
#include <stdint.h>

#include <string>

#include "installer/core/acquire_ports.h"
#include "installer/core/acquire_state.h"

namespace installer {

enum ReadResult {
  kReadOk = 0,
  kReadCannotOpen,   // "Cannot open file %s for reading" (also: a name not in the directory)
  kReadSizeError,    // "File size error on %s"
  kReadShort,        // "Cannot read file %s"
  kReadNoMemory,     // "Memory allocation error"
  kReadWebFailure,   // the web source's own message
};

// The whole file at `path`.
ReadResult readFileAt(RunState& state, const std::string& path, int64_t* size, FileBuffer* out);
// `name` inside the existing-installation folder.
ReadResult readFromInstallation(RunState& state, const char* name, int64_t* size, FileBuffer* out);
// `name` from the appended directory (looked up without regard to letter case).
ReadResult readFromDirectory(RunState& state, const char* name, int64_t* size, FileBuffer* out);
// The web path followed by `name`; with progress the current bar runs from..to.
ReadResult download(RunState& state, const char* name, int64_t* size, FileBuffer* out,
                    DownloadProgress* progress, int from, int to);

}  // namespace installer
