/*
 * Turns the two texts of the Package into run state. readRunHeader parses the instinfo.txt header
 * with package::readHeader and expands the installation directory's placeholders. It then either
 * fills the run's product fields or sets the corrupted-files message and returns a HeaderCode.
 * Those fields are assigned only after every check has passed, so a bad header leaves them
 * untouched. splitFileList files each line of filelist.txt under one of three lists by its first
 * byte.
 */
#include "installer/core/acquire_lists.h"

#include <string.h>

#include "installer/core/placeholders.h"
#include "package/package_format.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

std::string textOf(const package::Slice& slice) { return std::string(slice.data, slice.size); }

}  // namespace

int readRunHeader(const char* text, size_t length, RunState& state) {
  // Indexed by readHeader's nonzero result, the number of the first bad field: 1 gives
  // kHeaderTagWrong, 5 kHeaderNoDirectory, 6 kHeaderNoFilelistSize; index 0 is never read because
  // 0 means success.
  static const int kCodeByField[] = {0, kHeaderTagWrong, kHeaderNoProduct, kHeaderNoVersion,
                                     kHeaderNoCompany, kHeaderNoDirectory, kHeaderNoFilelistSize};
  package::Header header;
  int missing = package::readHeader(text, length, &header);
  // The file list's own rule: the run's directory (none yet) and the program files
  // folder, each followed by a backslash unless the path already has one there.
  char directory[platform::kMaxPath] = "";
  if (missing == 0 &&
      !expandPlaceholders(textOf(header.installDirectory).c_str(),
                          PlaceholderValues{state.installDirectory.c_str(), state.programFilesFolder.c_str()},
                          directory)) {
    // A directory that cannot be expanded counts as field 5, so it is reported as
    // kHeaderNoDirectory (-601), the same as a missing one.
    missing = 5;
  }
  if (missing != 0) {
    state.errorMessage = platform::formatText(texts::installerText(kInstallerTextFilesCorrupted), "instinfo.txt");
    return kCodeByField[missing];
  }
  state.product = textOf(header.product);
  state.version = textOf(header.version);
  state.company = textOf(header.company);
  state.installDirectory = directory;
  state.filelistSize = header.filelistSize;
  state.excludedLanguages = header.excludedLanguages;
  return 0;
}

void splitFileList(const char* text, size_t length, RunState& state) {
  const char* end = text + length;
  for (const char* at = text; at < end;) {
    const char* newline = static_cast<const char*>(memchr(at, '\n', end - at));
    const char* next = newline ? newline + 1 : end;
    std::string line(at, next - at);
    // line is never empty, since at < end gives it at least one byte; a last line without a
    // newline is still filed.
    if (line[0] == '#') {
      state.featureLines.push_back(line);
    } else if (line[0] == '$') {
      state.fileSetLines.push_back(line);
    } else {
      state.fileLines.push_back(line);
    }
    at = next;
  }
}

}  // namespace installer
