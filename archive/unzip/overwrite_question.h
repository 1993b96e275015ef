// The question about a target that exists when overWriteFlag is off: a quiet call
// skips it; otherwise the caller's message callback (type 8) answers, or else the
// process's questions (archive/common/questions.h): Yes, Yes to All, Rename (the
// chosen path goes into target; none given skips), No or Cancel.
#pragma once
#include <stddef.h>

#include "archive/unzip/call.h"

namespace unzip {

OverwriteDecision askAboutExisting(Call* call, char* target, size_t targetSize, bool readOnly);

}  // namespace unzip
