/*
 * Scratch folders and whole-file helpers for tests, built on the platform layer. TempDirectory
 * creates a uniquely named folder under the temporary directory and removes its whole tree when
 * destroyed. writeFile and readFile move a whole file at once. removeTree and listTree walk
 * folders with findFirst and findNext, and CurrentDirectory changes the working directory for its
 * own lifetime. On non-Windows builds, linuxPath turns a "Z:" path with backslashes into a slash
 * path.
 */
#include "temp_directory.h"

#include <stdlib.h>

#include <algorithm>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/platform.h"

namespace veld_test {

TempDirectory::TempDirectory() {
  char temp[platform::kMaxPath];
  // Without a temporary directory no test could run, so the process aborts.
  if (platform::temporaryDirectory(temp, sizeof temp) != 0) abort();
  // The name joins the low part of the current file time with a per-process counter, so each
  // attempt tries a new name. After 100 failed creations the process aborts.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = std::string(temp) + "veld-test-" + std::to_string(platform::currentFileTime().low) + "-" +
            std::to_string(++counter);
    if (platform::directoryCreate(path_.c_str()) == 0) return;
  }
  abort();
}

TempDirectory::~TempDirectory() { removeTree(path_); }

#ifndef _WIN32
namespace {
std::string linuxPathOf(std::string path) {
  // Drops the first two characters, so the path must start with a drive prefix such as "Z:".
  path = path.substr(2);  // after "Z:"
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
}  // namespace

std::string TempDirectory::linuxPath(const std::string& relative) const {
  // An empty relative path maps the scratch folder itself.
  return linuxPathOf(relative.empty() ? path_ : path(relative));
}
#endif

bool writeFile(const std::string& path, const std::string& bytes) {
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareNone, &file) != 0) return false;
  bool ok = platform::fileWrite(file, bytes.data(), bytes.size()) == 0;
  // The file is closed even when the write failed; the result is false if either the write or the
  // close failed.
  return platform::fileClose(file) == 0 && ok;
}

std::string readFile(const std::string& path) {
  platform::File* file = nullptr;
  int result = platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file);
  // Failures come back as text such as "<error 5>", so a comparison that fails shows the code.
  if (result != 0) return "<error " + std::to_string(result) + ">";
  std::string content;
  char buffer[4096];
  size_t got = 0;
  while ((result = platform::fileRead(file, buffer, sizeof buffer, &got)) == 0 && got > 0) content.append(buffer, got);
  platform::fileClose(file);
  return result == 0 ? content : "<error " + std::to_string(result) + ">";
}

void removeTree(const std::string& path) {
  platform::FindData data;
  platform::Find* find = nullptr;
  if (platform::findFirst((path + "\\*").c_str(), &data, &find) == 0) {
    do {
      std::string child = path + "\\" + data.name;
      // Attributes such as read-only are cleared first so the delete or removal is not refused.
      platform::fileSetAttributes(child.c_str(), platform::kAttrNormal);
      if (data.attributes & platform::kAttrDirectory) {
        removeTree(child);
      } else {
        platform::fileDelete(child.c_str());
      }
    } while (platform::findNext(find, &data) == 0);
    platform::findClose(find);
  }
  // The folder itself is removed last, once its contents are gone.
  platform::fileSetAttributes(path.c_str(), platform::kAttrNormal);
  platform::directoryRemove(path.c_str());
}

#ifdef _WIN32
bool runningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // True only when ntdll is loaded and exports wine_get_version.
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

CurrentDirectory::CurrentDirectory(const std::string& path) {
  char saved[MAX_PATH];
  // The directory is saved before changing, and the destructor restores it.
  GetCurrentDirectoryA(sizeof saved, saved);
  saved_ = saved;
  SetCurrentDirectoryA(path.c_str());
}
CurrentDirectory::~CurrentDirectory() { SetCurrentDirectoryA(saved_.c_str()); }
#else
bool runningUnderWine() { return false; }

CurrentDirectory::CurrentDirectory(const std::string& path) {
  std::vector<char> saved(4096);
  if (getcwd(saved.data(), saved.size())) saved_ = saved.data();
  // The path goes through linuxPathOf, so it must be in "Z:" form. Failing to change directory
  // aborts rather than letting tests run in the wrong folder.
  if (chdir(linuxPathOf(path).c_str()) != 0) abort();
}
CurrentDirectory::~CurrentDirectory() {
  if (chdir(saved_.c_str()) != 0) abort();
}
#endif

namespace {
// Names are relative to root. A folder is listed with a trailing backslash, followed by its own
// contents.
void appendTree(const std::string& root, const std::string& relative, std::vector<std::string>& out) {
  platform::FindData data;
  platform::Find* find = nullptr;
  const std::string folder = relative.empty() ? root : root + "\\" + relative;
  if (platform::findFirst((folder + "\\*").c_str(), &data, &find) != 0) return;
  do {
    const std::string name = relative.empty() ? data.name : relative + "\\" + data.name;
    if (data.attributes & platform::kAttrDirectory) {
      out.push_back(name + "\\");
      appendTree(root, name, out);
    } else {
      out.push_back(name);
    }
  } while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
}
}  // namespace

std::vector<std::string> listTree(const std::string& root, const std::string& relative) {
  std::vector<std::string> out;
  appendTree(root, relative, out);
  // Sorting makes the result independent of the order find returns entries in; "a\" sorts before
  // "a\b".
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace veld_test
