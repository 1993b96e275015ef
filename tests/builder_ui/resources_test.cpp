// The builder's resources: every text of its string table in both language sets of the
// program, exactly, and the dialogs and menus in both languages with the same ids.
#include <gtest/gtest.h>

#include <string>

#include "resource.h"
#include "strings/texts.h"
#include "window_driver.h"

namespace builder_ui_test {
namespace {

const WORD kLanguages[] = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)};

// The string with that id in one language set, read from its block of 16.
bool stringResource(HMODULE module, int id, WORD language, std::string* text) {
  HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(id / 16 + 1), language);
  if (!found) return false;
  const WCHAR* entry = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
  for (int skip = id % 16; skip > 0; --skip) entry += 1 + *entry;
  if (*entry == 0) return false;
  char ansi[4096];
  const int length = WideCharToMultiByte(1252, 0, entry + 1, *entry, ansi, sizeof ansi, nullptr, nullptr);
  text->assign(ansi, length);
  return true;
}

class BuilderResources : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryExA(windowsPath(VELD_VELDBUILD_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module);
  }
  void TearDown() override { FreeLibrary(module); }
  HMODULE module = nullptr;
};

TEST_F(BuilderResources, StringTablesHoldTheBuildersTextsInBothLanguages) {
  const texts::TextTable& table = texts::builderTexts();
  ASSERT_GT(table.count, 40u);
  for (size_t index = 0; index < table.count; ++index) {
    const texts::TextEntry& entry = table.entries[index];
    SCOPED_TRACE(entry.id);
    std::string english, french;
    ASSERT_TRUE(stringResource(module, entry.id, kLanguages[0], &english));
    ASSERT_TRUE(stringResource(module, entry.id, kLanguages[1], &french));
    EXPECT_EQ(entry.english, english);
    EXPECT_EQ(entry.french, french);
  }
}

TEST_F(BuilderResources, DialogsMenusAndIconsExistWithTheSameIds) {
  for (WORD language : kLanguages) {
    SCOPED_TRACE(language);
    for (int dialog : {IDD_BUILDER, IDD_FEATURE, IDD_FILESET})
      EXPECT_TRUE(FindResourceExA(module, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(dialog), language)) << dialog;
    for (int menu : {IDR_MAIN_MENU, IDR_CONTEXT_MENUS})
      EXPECT_TRUE(FindResourceExA(module, MAKEINTRESOURCEA(4), MAKEINTRESOURCEA(menu), language)) << menu;
  }
  for (int icon : {IDI_APPLICATION_ICON, IDI_LANGUAGE_CHOSEN, IDI_LANGUAGE_NOT_CHOSEN})
    EXPECT_TRUE(FindResourceA(module, MAKEINTRESOURCEA(icon), MAKEINTRESOURCEA(14))) << icon;
}

}  // namespace
}  // namespace builder_ui_test
