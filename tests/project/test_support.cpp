#include "test_support.h"

#include <atomic>
#include <string>

#include "platform/platform.h"

namespace {
std::atomic<int> g_counter{0};

void removeTree(const std::string& path) {
  platform::FindData data;
  platform::Find* find = nullptr;
  if (platform::findFirst((path + "\\*").c_str(), &data, &find) == 0) {
    do {
      std::string child = path + "\\" + data.name;
      if (data.attributes & platform::kAttrDirectory)
        removeTree(child);
      else {
        platform::fileSetAttributes(child.c_str(), platform::kAttrNormal);
        platform::fileDelete(child.c_str());
      }
    } while (platform::findNext(find, &data) == 0);
    platform::findClose(find);
  }
  platform::directoryRemove(path.c_str());
}
}  // namespace

ScratchFolder::ScratchFolder() {
  char temp[platform::kMaxPath];
  platform::temporaryDirectory(temp, sizeof temp);
  for (;;) {
    path_ = std::string(temp) + "veld-project-test-" +
            std::to_string(static_cast<unsigned>(platform::currentFileTime().low)) + "-" +
            std::to_string(g_counter++);
    if (platform::directoryCreate(path_.c_str()) == 0) break;
  }
}

ScratchFolder::~ScratchFolder() { removeTree(path_); }

bool writeFile(const std::string& path, const std::string& bytes) {
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareNone, &file) != 0) return false;
  bool ok = platform::fileWrite(file, bytes.data(), bytes.size()) == 0;
  return platform::fileClose(file) == 0 && ok;
}

std::string readFile(const std::string& path) {
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file) != 0) return "";
  std::string content;
  char buffer[4096];
  size_t got = 0;
  while (platform::fileRead(file, buffer, sizeof buffer, &got) == 0 && got > 0) content.append(buffer, got);
  platform::fileClose(file);
  return content;
}

std::string sourcePath(const std::string& relative) {
  char full[platform::kMaxPath * 4];
  std::string path = std::string(VELD_SOURCE_DIR) + "/" + relative;
  platform::fullPath(path.c_str(), full, sizeof full);
  return full;
}

int loadText(Project& project, GeneralSettings& settings, RecordingView& view,
             const ScratchFolder& folder, const std::string& text) {
  const std::string path = folder.file("project.isf");
  if (!writeFile(path, text)) return -100;
  return project.load(path, settings, view);
}

std::string projectText(const std::string& features) {
  return "<p><cs-general><application-name value=\"App\"/><application-version value=\"1.0\"/>"
         "<company-name value=\"Co\"/><install-path value=\"C:\\App\"/></cs-general>"
         "<cs-create-setup><setup-filename value=\"C:\\out\\setup.exe\"/></cs-create-setup>"
         "<cs-files>" + features + "</cs-files></p>";
}

#include "strings/texts.h"
// The tests compare English texts, whatever the user's language.
static const bool g_english = (texts::setLanguage(texts::kEnglish), true);
