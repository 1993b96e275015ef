#include "installer/core/unattended.h"

#include <string.h>

namespace installer {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `word` (lower case) at `text`, whole: followed by `=`, a blank or the end.
bool isSwitch(const char* text, const char* word) {
  size_t i = 0;
  for (; word[i] != '\0'; ++i)
    if (lower(text[i]) != word[i]) return false;
  return text[i] == '\0' || isBlank(text[i]) || (word[i - 1] == '=');
}

// One switch as written: up to the next blank outside quotes. Quotes are dropped, so
// both "/dir=C:\Program Files\A" and /dir="C:\Program Files\A" give the same text.
const char* takeWord(const char* text, std::string* word) {
  bool quoted = false;
  for (; *text != '\0' && (quoted || !isBlank(*text)); ++text) {
    if (*text == '"')
      quoted = !quoted;
    else
      word->push_back(*text);
  }
  return text;
}

bool readNumber(const std::string& text, uint32_t* value) {
  if (text.empty() || text.size() > 9) return false;
  uint32_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  *value = number;
  return true;
}

}  // namespace

SwitchReading readSwitches(const char* commandLine) {
  SwitchReading reading;
  const char* text = commandLine != nullptr ? commandLine : "";
  for (;;) {
    while (isBlank(*text)) ++text;
    const bool quotedSwitch = text[0] == '"' && text[1] == '/';
    const char* name = quotedSwitch ? text + 1 : text;
    if (name[0] != '/' || isSwitch(name, "/uninstall=")) break;
    std::string word;
    const char* next = takeWord(text, &word);
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals == std::string::npos ? word.size() : equals + 1);
    const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
    std::string lowered;
    for (char c : key) lowered.push_back(lower(c));
    bool understood = true;
    if (lowered == "/silent") {
      reading.options.silent = true;
    } else if (lowered == "/passive") {
      reading.options.passive = true;
    } else if (lowered == "/dir=") {
      understood = !value.empty();
      reading.options.directory = value;
    } else if (lowered == "/lang=") {
      understood = readNumber(value, &reading.options.language) && reading.options.language != 0;
    } else if (lowered == "/log=") {
      understood = !value.empty();
      reading.options.logFile = value;
    } else {
      understood = false;
    }
    if (!understood) {
      reading.valid = false;
      reading.refused = word;
      break;
    }
    text = next;
  }
  reading.rest = text;
  return reading;
}

uint32_t exitCodeFor(int runResult, uint32_t systemError, bool restartNeeded) {
  if (runResult == 1) return restartNeeded ? kExitRestartNeeded : kExitDone;
  switch (runResult) {
    case -14: return kExitCancelled;
    case kRunRefusedFolder: return kExitInvalidFolder;
    case kRunAlreadyRunning: return kExitAlreadyRunning;
    default: break;
  }
  // What the system said decides first: the same failure of a write means a full disk,
  // a missing right or a file held open.
  switch (systemError) {
    case 39: case 112: return kExitDiskFull;       // handle disk full, disk full
    case 5: case 19: return kExitAccessDenied;     // access denied, write protected
    case 32: case 33: return kExitFileInUse;       // sharing and lock violations
    case 8: case 14: return kExitOutOfMemory;      // not enough memory, out of memory
    default: break;
  }
  switch (runResult) {
    case -3: case -4: case -5: case -6: case -7: case -601:  // header
    case -11: case -12: case -13:                             // file list
    case -18: case -19: case -20:                             // archive entries
    case -111: case -112:                                     // the library it carries
      return kExitPackageInvalid;
    default:
      return kExitFailed;
  }
}

}  // namespace installer
