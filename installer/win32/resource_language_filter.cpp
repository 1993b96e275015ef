// Reading the resources of a program file as data, choosing one language for each, and
// writing the kept ones back through the entry points of unicows.dll.
#include "installer/win32/resource_language_filter.h"

#include <stdint.h>

#include <vector>

#include "installer/core/program_resources.h"
#include "installer/core/resource_languages.h"

namespace installer {

namespace {

using BeginUpdate = HANDLE(WINAPI*)(LPCWSTR, BOOL);
using Update = BOOL(WINAPI*)(HANDLE, LPCWSTR, LPCWSTR, WORD, LPVOID, DWORD);
using EndUpdate = BOOL(WINAPI*)(HANDLE, BOOL);

// An entry point as its own type; the detour through void (*)() keeps the compiler from
// warning about the cast between function types.
template <typename Function>
Function entry(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// A resource type or name: a number, or a text of its own. (Wide texts are kept in
// vectors: the library's wide strings would bring its exception code into the image.)
struct ResourceKey {
  WORD number = 0;
  std::vector<wchar_t> text;  // with its terminating zero; empty for a number

  explicit ResourceKey(LPCWSTR value) {
    if (IS_INTRESOURCE(value))
      number = LOWORD(reinterpret_cast<ULONG_PTR>(value));
    else
      text.assign(value, value + wcslen(value) + 1);
  }
  LPCWSTR pointer() const { return text.empty() ? MAKEINTRESOURCEW(number) : text.data(); }
};

struct KeptResource {
  ResourceKey type, name;
  WORD language;
  std::vector<uint8_t> data;
};

struct Reading {
  uint32_t preferredPrimary;
  std::vector<KeptResource> kept;
  std::vector<uint16_t> languages;  // of the resource being read
  bool reduces = false;             // some resource has a language to remove
  bool unreadable = false;          // some resource's data could not be read
};

BOOL CALLBACK collectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR context) {
  reinterpret_cast<Reading*>(context)->languages.push_back(language);
  return TRUE;
}

BOOL CALLBACK readName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR context) {
  Reading& reading = *reinterpret_cast<Reading*>(context);
  reading.languages.clear();
  EnumResourceLanguagesW(module, type, name, collectLanguage, context);
  if (reading.languages.empty()) return TRUE;
  if (reading.languages.size() > 1) reading.reduces = true;
  WORD language = reading.languages[keptLanguagePosition(reading.languages.data(), reading.languages.size(),
                                                         reading.preferredPrimary)];
  HRSRC found = FindResourceExW(module, type, name, language);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const uint8_t* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (bytes == nullptr) {
    reading.unreadable = true;
    return FALSE;
  }
  reading.kept.push_back(KeptResource{ResourceKey(type), ResourceKey(name), language,
                                      std::vector<uint8_t>(bytes, bytes + SizeofResource(module, found))});
  return TRUE;
}

BOOL CALLBACK readType(HMODULE module, LPWSTR type, LONG_PTR context) {
  EnumResourceNamesW(module, type, readName, context);
  return !reinterpret_cast<Reading*>(context)->unreadable;
}

// A program file read through its handle, for the check of its resource tree.
class OpenProgramFile : public ProgramFileBytes {
 public:
  explicit OpenProgramFile(HANDLE file) : file_(file) {
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    size_ = low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR ? 0 : (uint64_t(high) << 32 | low);
  }
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* out, size_t count) override {
    if (offset > size_ || count > size_ - offset) return false;
    LONG high = static_cast<LONG>(offset >> 32);
    if (SetFilePointer(file_, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
      return false;
    DWORD done = 0;
    return ReadFile(file_, out, static_cast<DWORD>(count), &done, nullptr) && done == count;
  }

 private:
  HANDLE file_;
  uint64_t size_ = 0;
};

// The system's loader reads the resource tree unchecked: it is shown only whole trees.
bool resourceTreeIsWhole(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  OpenProgramFile bytes(file);
  bool whole = hasWholeResourceTree(bytes);
  CloseHandle(file);
  return whole;
}

// The folder of a path, with its backslash; "" for a bare name.
std::string folderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The path in UTF-16, with its terminating zero.
std::vector<wchar_t> wideOf(const std::string& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(length > 0 ? length : 1, L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  return wide;
}

// Writes the kept resources in place of all the file's resources. On failure the
// update is dropped and *systemError holds the failing call's code.
int rewrite(const std::string& path, std::vector<KeptResource>& kept, const ResourceUpdateEntries& entries,
            uint32_t* systemError) {
  HANDLE update = entry<BeginUpdate>(entries.beginUpdateResource)(wideOf(path).data(), TRUE);
  if (update == nullptr) {
    *systemError = GetLastError();
    return kResourceFilterBeginFailed;
  }
  Update updateResource = entry<Update>(entries.updateResource);
  for (KeptResource& resource : kept) {
    // A null pointer with size 0 would mean "remove": an empty resource gets a real one.
    uint8_t none = 0;
    void* data = resource.data.empty() ? &none : resource.data.data();
    if (!updateResource(update, resource.type.pointer(), resource.name.pointer(), resource.language, data,
                        static_cast<DWORD>(resource.data.size()))) {
      *systemError = GetLastError();
      entry<EndUpdate>(entries.endUpdateResource)(update, TRUE);
      return kResourceFilterUpdateFailed;
    }
  }
  if (!entry<EndUpdate>(entries.endUpdateResource)(update, FALSE)) {
    *systemError = GetLastError();
    return kResourceFilterEndFailed;
  }
  return kResourceFilterDone;
}

}  // namespace

ResourceFilterOutcome filterResourceLanguages(const std::string& path, uint32_t preferredPrimary,
                                              const ResourceUpdateEntries& entries) {
  if (!resourceTreeIsWhole(path)) return {kResourceFilterNothingToDo, 0};
  Reading reading;
  reading.preferredPrimary = preferredPrimary;
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return {kResourceFilterNothingToDo, 0};
  EnumResourceTypesW(module, readType, reinterpret_cast<LONG_PTR>(&reading));
  FreeLibrary(module);
  // Nothing to remove, or a resource that could not be copied and would be lost: the
  // file stays as it is.
  if (!reading.reduces || reading.unreadable || reading.kept.empty()) return {kResourceFilterNothingToDo, 0};

  // The system writes the new file over the old one at the end of the update; a failure
  // there could leave it cut short. The copy beside it puts the old bytes back then.
  char backup[MAX_PATH];
  std::string folder = folderOf(path);
  if (GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "vlf", 0, backup) == 0)
    return {kResourceFilterBeginFailed, GetLastError()};
  if (!CopyFileA(path.c_str(), backup, FALSE)) {
    ResourceFilterOutcome outcome{kResourceFilterBeginFailed, GetLastError()};
    DeleteFileA(backup);
    return outcome;
  }
  ResourceFilterOutcome outcome{kResourceFilterDone, 0};
  outcome.result = rewrite(path, reading.kept, entries, &outcome.systemError);
  if (outcome.result != kResourceFilterEndFailed) {
    DeleteFileA(backup);  // the file is either rewritten whole or was never touched
    return outcome;
  }
  // A copy that cannot be put back stays where it is rather than lose the old bytes.
  MoveFileExA(backup, path.c_str(), MOVEFILE_REPLACE_EXISTING);  // a rename: all or nothing
  return outcome;
}

}  // namespace installer
