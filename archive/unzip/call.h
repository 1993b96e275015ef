// The state of one unzipExecute call, shared by the functions it dispatches to.
#pragma once
#include <stdint.h>

#include "archive/common/message_display.h"
#include "archive/unzip/failure.h"
#include "archive/unzip/member_data.h"
#include "archive/unzip/unzip.h"
#include "archive/unzip/zip_directory.h"
#include "platform/platform.h"

namespace unzip {

constexpr size_t kArchivePathSize = 2048;

struct Call;

// What is done about a target that exists when overWriteFlag is off.
enum OverwriteDecision { kOverwriteReplace, kOverwriteSkip, kOverwriteCancel };
// Decides it, possibly by asking; a Rename answer puts the new path into target.
using OverwriteQuestion = OverwriteDecision (*)(Call* call, char* target, size_t targetSize, bool readOnly);

struct Call {
  UNZIPCMDSTRUCT command = {};  // the caller's record in its full size, missing fields 0
  int convention = 0;           // callback convention of the caller's generation
  archive::MessageDisplay display;
  Failure failure;
  // The first member skipped (49), reported when nothing failed.
  Failure skipped;
  ZipDirectory archive;
  MemberReader reader;
  char archivePath[kArchivePathSize] = {};
  // The archive's full path, to refuse extracting over it.
  char archiveFullPath[kArchivePathSize] = {};
  bool yesToAll = false;
  // Null for a silent call: an existing target is skipped, as in a quiet call. Only
  // calls that may ask link the questions (overwrite_question.h).
  OverwriteQuestion askOverwrite = nullptr;
  // The last folder known to exist, so that members of one folder create nothing.
  char knownFolder[platform::kMaxPath] = {};
  int32_t extracted = 0;  // members written (or tested) by this call

  bool quiet() const { return command.quietFlag != 0; }
  bool subOption(uint16_t bit) const { return (command.wUnzipSubOptions & bit) != 0; }
};

}  // namespace unzip
