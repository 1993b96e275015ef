// veldunzip: the unzip engine on the command line. It fills an UNZIPCMDSTRUCT from
// its arguments and exits with the engine's code.
//
//   veldunzip [options] ARCHIVE DESTDIR   extract every member, keeping its folders and
//                                         replacing existing files without a question
//   veldunzip -l ARCHIVE                  one line per member: "index size name"
//   veldunzip -c ARCHIVE                  the number of members
//   options of extraction:
//     -j   drop the members' folders (all files land in DESTDIR)
//     -t   test: decompress and check, write nothing (DESTDIR is not given)
//     -A   the archive's names are ANSI already
//     -L   append the call to the diagnostic log
// Paths are taken as full paths (on Linux, Linux paths become Windows paths on Z:).
// Messages the engine would show in a box go to the error stream.
#include <stdio.h>
#include <string.h>

#include <string>

#include "archive/unzip/unzip.h"
#include "archive/tools/console.h"
#include "platform/platform.h"

namespace {

int usage() {
  platform::consoleWrite(2,
                         "usage: veldunzip [-j] [-A] [-L] ARCHIVE DESTDIR\n"
                         "       veldunzip -t [-A] [-L] ARCHIVE\n"
                         "       veldunzip -l ARCHIVE\n"
                         "       veldunzip -c ARCHIVE\n");
  return UNZIP_SYNTAX;
}

UNZIPCMDSTRUCT record(int32_t function, const std::string& archive) {
  UNZIPCMDSTRUCT command;
  memset(&command, 0, sizeof command);
  command.structSize = UNZIP_GENERATION_SIZE_3;
  command.Function = function;
  command.lpszZIPFile = archive.c_str();
  command.index = -1;
  command.lpMessageDisplay = printMessage;
  return command;
}

int32_t count(const std::string& archive, int32_t* members) {
  UNZIPCMDSTRUCT command = record(UNZIP_COUNTALL, archive);
  int32_t result = unzipExecute(&command);
  *members = command.returnCount;
  return result;
}

int32_t list(const std::string& archive) {
  int32_t members = 0;
  if (int32_t result = count(archive, &members)) return result;
  ZipItemInfo info;
  UNZIPCMDSTRUCT command = record(UNZIP_GETINFOBYINDEX, archive);
  command.zInfo = &info;
  for (int32_t i = 0; i < members; ++i) {
    command.index = i;
    if (int32_t result = unzipExecute(&command)) return result;
    char line[64];
    snprintf(line, sizeof line, "%ld %lu ", static_cast<long>(i), static_cast<unsigned long>(info.uncompressedSize));
    platform::consoleWrite(1, (line + std::string(info.name) + "\n").c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  char mode = 'x';
  bool test = false;
  UNZIPCMDSTRUCT options;
  memset(&options, 0, sizeof options);
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
    const char* option = argv[i];
    if (strcmp(option, "--") == 0) {
      ++i;
      break;
    }
    if (option[2]) return usage();
    switch (option[1]) {
      case 'l':
      case 'c': mode = option[1]; break;
      case 't': test = true; break;
      case 'j': options.noDirectoryNamesFlag = 1; break;
      case 'A': options.wUnzipSubOptions |= UNZIP_ANSI_NAMES; break;
      case 'L': options.diagnosticFlag = 1; break;
      default: return usage();
    }
  }
  const int operands = mode == 'x' && !test ? 2 : 1;
  if (argc - i != operands) return usage();
  std::string archive, destination;
  if (!fullPathOf(argv[i], &archive)) return usage();
  if (operands == 2 && !fullPathOf(argv[i + 1], &destination)) return usage();

  unzipEngineStartup(nullptr);
  unzipEngineAttachThread();
  int32_t result = 0;
  if (mode == 'l') {
    result = list(archive);
  } else if (mode == 'c') {
    int32_t members = 0;
    result = count(archive, &members);
    if (result == 0) platform::consoleWrite(1, (std::to_string(members) + "\n").c_str());
  } else {
    UNZIPCMDSTRUCT command = record(UNZIP_EXTRACT, archive);
    command.lpszFilespec = "*.*";
    command.lpszDestination = destination.c_str();
    command.recurseFlag = 1;
    command.overWriteFlag = 1;
    command.testFlag = test;
    command.noDirectoryNamesFlag = options.noDirectoryNamesFlag;
    command.diagnosticFlag = options.diagnosticFlag;
    command.wUnzipSubOptions = options.wUnzipSubOptions | UNZIP_REPLACE_READONLY;
    result = unzipExecute(&command);
  }
  unzipEngineDetachThread();
  unzipEngineShutdown();
  return result;
}
