/*
 * Implements the Windows ports: a yes/no box captioned with its owner's title, loading of the
 * resource-update library with its three entry points, the web source when the image's own
 * web-address area holds a server, and the system's text for an error code.
 */
#include "installer/win32/system_ports.h"

#include "installer/win32/wininet_source.h"
#include "package/package_format.h"

namespace installer {

bool WindowQuestions::askYesNo(const std::string& question) {
  // An unattended run gets yes without a box being shown.
  if (answerYes_) return true;
  char caption[256] = "";
  GetWindowTextA(owner_, caption, sizeof caption);
  return MessageBoxA(owner_, question.c_str(), caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

ResourceLibrary::Result UnicowsLibrary::load(const std::string& path, uint32_t* systemError) {
  free();
  module_ = LoadLibraryA(path.c_str());
  if (module_ == nullptr) {
    *systemError = GetLastError();
    return kNoLibrary;
  }
  beginUpdateResource = GetProcAddress(module_, "BeginUpdateResourceW");
  updateResource = GetProcAddress(module_, "UpdateResourceW");
  endUpdateResource = GetProcAddress(module_, "EndUpdateResourceW");
  // One missing entry point fails the whole load. The error code is read before free(), so
  // FreeLibrary cannot overwrite it.
  if (beginUpdateResource == nullptr || updateResource == nullptr || endUpdateResource == nullptr) {
    *systemError = GetLastError();
    free();  // so that the work folder can go
    return kMissingEntry;
  }
  return kLoaded;
}

void UnicowsLibrary::free() {
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
  beginUpdateResource = updateResource = endUpdateResource = nullptr;
}

// The bare installer image names no server: it has no web source, and a run without an
// appended Package stops at the connection with the initialisation error.
std::unique_ptr<WebSource> makeWebSource() {
  char server[package::kTextAreaSize];
  package::ownAreaText(package::kWebAddressArea, server);
  if (server[0] == '\0') return nullptr;
  return std::unique_ptr<WebSource>(new WinInetSource());
}

std::string systemErrorText(uint32_t code) {
  char* text = nullptr;
  DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
                                nullptr);
  // FORMAT_MESSAGE_ALLOCATE_BUFFER has the system allocate the text, so it is copied and then
  // released with LocalFree.
  std::string result = length && text ? std::string(text, length) : std::string();
  if (text != nullptr) LocalFree(text);
  return result;
}

}  // namespace installer
