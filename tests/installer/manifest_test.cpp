// The manifest veldsetup.exe carries: Windows reads it before the first line runs, so
// what it asks for is checked in the image itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "programs_support.h"

namespace programs_test {
namespace {

TEST(InstallerManifest, AsksForAdministratorRightsCommonControlsSixAndDpiAwareness) {
  const std::string image = windowsPath(VELD_VELDSETUP_EXE);
  HMODULE module = LoadLibraryExA(image.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, module);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(nullptr, resource);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
  const std::string manifest(bytes, SizeofResource(module, resource));
  FreeLibrary(module);
  for (const char* wanted : {"level=\"requireAdministrator\"", "Microsoft.Windows.Common-Controls",
                             "version=\"6.0.0.0\"", ">true</dpiAware>",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
                             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"}) {  // Windows 7
    EXPECT_NE(std::string::npos, manifest.find(wanted)) << wanted;
  }
}

}  // namespace
}  // namespace programs_test
