#include "installer/core/refused_folders.h"

#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char a = text[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Splits `rest` at backslashes into `parts`, resolving "." and ".."; Windows ignores
// the dots and blanks that end a name ("Windows." is "Windows").
void appendComponents(const std::string& rest, std::vector<std::string>& parts) {
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    start = end + 1;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    if (!part.empty()) parts.push_back(part);
  }
}

// The root ("C:" or "\\SERVER\SHARE") and what follows it; false when not a full path.
bool splitRoot(const std::string& path, std::string* root, std::string* rest) {
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
    *root = path.substr(0, 2);
    *rest = path.substr(2);
    return rest->empty() || (*rest)[0] == '\\';  // "C:dir" depends on the current directory
  }
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return false;
  std::vector<std::string> parts;
  size_t shareEnd = path.find('\\', 2);
  if (shareEnd != std::string::npos) shareEnd = path.find('\\', shareEnd + 1);
  if (shareEnd == std::string::npos) shareEnd = path.size();
  appendComponents(path.substr(2, shareEnd - 2), parts);
  if (parts.size() != 2) return false;
  *root = "\\\\" + parts[0] + "\\" + parts[1];
  *rest = path.substr(shareEnd);
  return true;
}

bool isRoot(const std::string& comparable) {
  if (comparable.size() == 3 && comparable[1] == ':') return true;
  // "\\SERVER\SHARE": one backslash after the two that begin it.
  return comparable.compare(0, 2, "\\\\") == 0 && comparable.find('\\', 2) == comparable.rfind('\\');
}

bool isSameOrParent(const std::string& folder, const std::string& other) {
  if (other.compare(0, folder.size(), folder) != 0) return false;
  return other.size() == folder.size() || other[folder.size()] == '\\';
}

}  // namespace

std::string comparableFolder(const std::string& path) {
  std::string text = path;
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  if (startsWithNoCase(text, "\\\\?\\UNC\\")) {
    text = "\\\\" + text.substr(8);
  } else if (startsWithNoCase(text, "\\\\?\\") || startsWithNoCase(text, "\\\\.\\")) {
    text = text.substr(4);
  }
  std::string root, rest;
  if (!splitRoot(text, &root, &rest)) return std::string();
  std::vector<std::string> parts;
  appendComponents(rest, parts);
  std::string out = root;
  if (parts.empty() && root.size() == 2) out += '\\';
  for (const std::string& part : parts) out += "\\" + part;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool isRefusedInstallFolder(const std::string& folder, const std::vector<std::string>& protectedFolders,
                            const std::vector<std::string>& alternativeForms) {
  std::vector<std::string> forms = {comparableFolder(folder)};
  if (forms[0].empty()) return true;
  for (const std::string& form : alternativeForms) {
    std::string comparable = comparableFolder(form);
    if (!comparable.empty()) forms.push_back(comparable);
  }
  for (const std::string& form : forms) {
    if (isRoot(form)) return true;
    for (const std::string& guarded : protectedFolders) {
      std::string comparable = comparableFolder(guarded);
      if (!comparable.empty() && isSameOrParent(form, comparable)) return true;
    }
  }
  return false;
}

bool isRefusedInstallFolder(const std::string& folder, KnownFolders& system) {
  return isRefusedInstallFolder(folder, system.protectedFolders(), system.otherForms(folder));
}

std::string refusedFolderMessage(const std::string& folder) {
  return platform::formatText(texts::installerText(kInstallerTextRefusedFolder), folder);
}

}  // namespace installer
