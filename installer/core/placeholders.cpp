// Expanding "<InstallDir>" and "<ProgramFiles>" in the file list's paths.
#include "installer/core/placeholders.h"

#include <string.h>

namespace installer {

namespace {

constexpr char kInstallDir[] = "<InstallDir>";
constexpr char kProgramFiles[] = "<ProgramFiles>";

// Copies `in` to `out`, each `name` replaced by `value` (the inserted text is not
// searched again, so a value that holds the placeholder cannot grow the path
// forever). False when the result does not fit.
bool replaceAll(const char* in, const char* name, const char* value, char* out, size_t outSize) {
  const size_t nameLength = strlen(name), valueLength = strlen(value);
  const bool valueEndsWithSeparator = valueLength && (value[valueLength - 1] == '\\' || value[valueLength - 1] == '/');
  size_t used = 0;
  auto put = [&](const char* bytes, size_t length) {
    if (used + length >= outSize) return false;
    memcpy(out + used, bytes, length);
    used += length;
    return true;
  };
  while (*in) {
    const char* found = strstr(in, name);
    if (!found) return put(in, strlen(in)) && (out[used] = '\0', true);
    if (!put(in, static_cast<size_t>(found - in)) || !put(value, valueLength)) return false;
    in = found + nameLength;
    if (*in != '/' && *in != '\\' && !valueEndsWithSeparator && !put("\\", 1)) return false;
  }
  out[used] = '\0';
  return true;
}

}  // namespace

bool expandPlaceholders(const char* path, const PlaceholderValues& values, char* out, size_t outSize) {
  if (!out || outSize == 0) return false;
  if (outSize > static_cast<size_t>(platform::kMaxPath)) outSize = platform::kMaxPath;
  char installed[platform::kMaxPath];
  if (!path || !replaceAll(path, kInstallDir, values.installDirectory ? values.installDirectory : "", installed, sizeof installed) ||
      !replaceAll(installed, kProgramFiles, values.programFiles ? values.programFiles : "", out, outSize)) {
    out[0] = '\0';
    return false;
  }
  for (char* c = out; *c; ++c)
    if (*c == '/') *c = '\\';
  return true;
}

void programFilesFolder(char (&out)[platform::kMaxPath]) {
  if (platform::programFilesDirectory(out, sizeof out) != platform::kOk || !out[0]) strcpy(out, "c:\\Program Files");
  size_t length = strlen(out);
  if (length && out[length - 1] == '\\') out[length - 1] = '\0';
}

}  // namespace installer
