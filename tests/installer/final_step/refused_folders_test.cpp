// The folders no installation may take, given as the user may type them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/core/refused_folders.h"
#include "strings/installer_texts.h"
#include "strings/texts.h"

namespace installer {
namespace {

const std::vector<std::string> kProtected = {
    "C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\Program Files", "C:\\Documents and Settings\\Ann",
    "C:\\Documents and Settings\\Ann\\Desktop", "D:\\Data\\Ann's documents", "\\\\server\\home\\ann",
};

TEST(RefusedFolders, ComparesFoldersInOneForm) {
  const struct {
    const char* path;
    const char* comparable;
  } cases[] = {
      {"c:\\program files\\", "C:\\PROGRAM FILES"},
      {"C:/Program Files//Demo/", "C:\\PROGRAM FILES\\DEMO"},
      {"C:", "C:\\"},
      {"c:\\", "C:\\"},
      {"C:\\Windows\\..", "C:\\"},
      {"C:\\..\\..\\Windows\\.\\System32", "C:\\WINDOWS\\SYSTEM32"},
      {"C:\\Windows.\\", "C:\\WINDOWS"},
      {"\\\\?\\C:\\Program Files", "C:\\PROGRAM FILES"},
      {"\\\\?\\UNC\\server\\home\\ann", "\\\\SERVER\\HOME\\ANN"},
      {"\\\\.\\D:\\x", "D:\\X"},
      {"\\\\server\\home", "\\\\SERVER\\HOME"},
      {"\\\\server", ""},
      {"Demo", ""},
      {"\\Program Files\\Demo", ""},
      {"C:Demo", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.comparable, comparableFolder(c.path)) << c.path;
}

TEST(RefusedFolders, RefusesRootsSystemAndUserFoldersAndTheirParents) {
  const struct {
    const char* folder;
    bool refused;
  } cases[] = {
      // Drive and share roots, in every spelling.
      {"C:\\", true}, {"C:", true}, {"d:/", true}, {"\\\\?\\C:\\", true}, {"\\\\server\\home\\", true},
      {"C:\\Demo\\..", true},
      // The protected folders themselves, whatever the case and the final backslashes.
      {"c:\\windows", true}, {"C:\\WINDOWS\\\\", true}, {"C:\\Windows\\System32", true},
      {"C:\\program files\\", true}, {"\\\\?\\C:\\Program Files", true},
      {"c:\\documents and settings\\ann\\desktop\\", true}, {"D:\\Data\\ANN'S DOCUMENTS", true},
      {"\\\\?\\UNC\\SERVER\\home\\ann", true},
      // Their parents: every user's files below.
      {"C:\\Documents and Settings", true}, {"D:\\Data", true},
      // Not a full path: where it lands depends on the current directory.
      {"Demo", true}, {"\\Demo", true}, {"C:Demo", true}, {"", true},
      // Folders of their own, the protected folders' children included.
      {"C:\\Program Files\\Demo", false}, {"c:\\program files\\demo\\", false},
      {"\\\\?\\C:\\Program Files\\Demo", false}, {"C:\\Documents and Settings\\Ann\\Desktop\\Game", false},
      {"C:\\Program Files Demo", false}, {"C:\\Win", false}, {"D:\\Data2", false},
      {"\\\\server\\home\\bob", false}, {"E:\\Games\\Demo", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.refused, isRefusedInstallFolder(c.folder, kProtected)) << c.folder;
}

TEST(RefusedFolders, AnyFormTheSystemKnowsCounts) {
  // A short name or a junction reaches a protected folder under another name.
  EXPECT_TRUE(isRefusedInstallFolder("C:\\PROGRA~1", kProtected, {"C:\\Program Files"}));
  EXPECT_TRUE(isRefusedInstallFolder("E:\\Link", kProtected, {"C:\\Documents and Settings"}));
  EXPECT_FALSE(isRefusedInstallFolder("C:\\PROGRA~1\\DEMO", kProtected, {"C:\\Program Files\\Demo"}));
  // Protected folders may be given in short forms too.
  EXPECT_TRUE(isRefusedInstallFolder("C:\\Program Files", {"C:\\PROGRA~1", "C:\\Program Files"}));
}

TEST(RefusedFolders, EveryShortTextOfPathCharactersGivesAnAnswer) {
  // Whatever the user types: every text of up to five characters from those that
  // shape a path, read to its end (the sanitizers watch), and each form stable.
  const char alphabet[] = {'\\', '/', '.', ':', '?', 'C', 'u', 'N', ' ', '\xe9'};
  const size_t n = sizeof alphabet;
  for (size_t length = 0; length <= 5; ++length) {
    size_t combinations = 1;
    for (size_t i = 0; i < length; ++i) combinations *= n;
    for (size_t k = 0; k < combinations; ++k) {
      std::string text;
      for (size_t i = 0, rest = k; i < length; ++i, rest /= n) text += alphabet[rest % n];
      const std::string comparable = comparableFolder(text);
      ASSERT_EQ(comparable, comparableFolder(comparable)) << text;
      if (comparable.empty()) {
        ASSERT_TRUE(isRefusedInstallFolder(text, kProtected)) << text;
      }
    }
  }
}

TEST(RefusedFolders, TheMessageNamesTheFolderInBothLanguages) {
  const int before = texts::language();
  for (int language : {texts::kEnglish, texts::kFrench}) {
    texts::setLanguage(language);
    const std::string message = refusedFolderMessage("C:\\Program Files");
    EXPECT_EQ(0u, message.find("C:\\Program Files ")) << message;
    EXPECT_GT(message.size(), 60u);
  }
  texts::setLanguage(before);
}

}  // namespace
}  // namespace installer
