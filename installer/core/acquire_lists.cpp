#include "installer/core/acquire_lists.h"

#include <string.h>

#include "package/package_format.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

std::string textOf(const package::Slice& slice) { return std::string(slice.data, slice.size); }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matchesNoCase(const std::string& text, size_t at, const char* word) {
  for (size_t i = 0; word[i] != '\0'; ++i) {
    if (at + i >= text.size() || lowerAscii(text[at + i]) != lowerAscii(word[i])) return false;
  }
  return true;
}

}  // namespace

bool expandProgramFiles(const std::string& path, const std::string& programFiles, std::string* out) {
  static const char kPlaceholder[] = "<ProgramFiles>";
  out->clear();
  for (size_t at = 0; at < path.size();) {
    if (matchesNoCase(path, at, kPlaceholder)) {
      *out += programFiles;
      at += sizeof kPlaceholder - 1;
    } else {
      *out += path[at++];
    }
  }
  return out->size() < static_cast<size_t>(platform::kMaxPath);
}

int readRunHeader(const char* text, size_t length, RunState& state) {
  static const int kCodeByField[] = {0, kHeaderTagWrong, kHeaderNoProduct, kHeaderNoVersion,
                                     kHeaderNoCompany, kHeaderNoDirectory, kHeaderNoFilelistSize};
  package::Header header;
  int missing = package::readHeader(text, length, &header);
  std::string directory;
  if (missing == 0 &&
      !expandProgramFiles(textOf(header.installDirectory), state.programFilesFolder, &directory)) {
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
