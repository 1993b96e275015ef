// unicows.dll: its three exports, found by name, rewrite a resource of an executable.
#include <gtest/gtest.h>

#include <string>

#include "programs_support.h"

namespace programs_test {
namespace {

const std::string kUnicows = windowsPath(VELD_UNICOWS_DLL);
const std::string kSample = windowsPath(VELD_RESOURCE_SAMPLE_EXE);
// rewrite and resource both use the neutral language, so they address the same RCDATA entry.
const WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

using BeginUpdate = HANDLE(WINAPI*)(LPCWSTR, BOOL);
using Update = BOOL(WINAPI*)(HANDLE, LPCWSTR, LPCWSTR, WORD, LPVOID, DWORD);
using EndUpdate = BOOL(WINAPI*)(HANDLE, BOOL);

// An export by name; the cast through void (*)() is the form the compiler accepts.
template <typename Function>
Function exported(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// Each test works on its own copy of the sample in a fresh temporary folder, so the built sample
// is never changed.
class Unicows : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadLibraryA(kUnicows.c_str());
    ASSERT_NE(nullptr, library_) << kUnicows << " error " << GetLastError();
    begin_ = exported<BeginUpdate>(library_, "BeginUpdateResourceW");
    update_ = exported<Update>(library_, "UpdateResourceW");
    end_ = exported<EndUpdate>(library_, "EndUpdateResourceW");
    // A failed assertion in SetUp skips the test body, so the body may rely on all three exports
    // and the copy.
    ASSERT_NE(nullptr, begin_);
    ASSERT_NE(nullptr, update_);
    ASSERT_NE(nullptr, end_);
    copy_ = folder_ / "sample.exe";
    ASSERT_TRUE(CopyFileA(kSample.c_str(), copy_.c_str(), FALSE));
  }
  void TearDown() override {
    if (library_ != nullptr) FreeLibrary(library_);
  }

  // Replaces RCDATA 1 of the copy; `discard` drops the change at the end.
  void rewrite(const std::string& bytes, bool discard) {
    wchar_t path[MAX_PATH];
    // The exports take UTF-16 paths, so the ANSI path is converted; a zero result means it did not
    // fit or convert.
    ASSERT_NE(0, MultiByteToWideChar(CP_ACP, 0, copy_.c_str(), -1, path, MAX_PATH));
    // With FALSE the existing resources are kept, which lets the first test find RCDATA 2
    // untouched.
    HANDLE update = begin_(path, FALSE);
    ASSERT_NE(nullptr, update) << "error " << GetLastError();
    std::string data = bytes;
    EXPECT_TRUE(update_(update, reinterpret_cast<LPCWSTR>(RT_RCDATA), MAKEINTRESOURCEW(1), kNeutral,
                        &data[0], static_cast<DWORD>(data.size())));
    // With discard the end call writes nothing, which the second test checks by comparing the
    // whole file before and after.
    EXPECT_TRUE(end_(update, discard ? TRUE : FALSE)) << "error " << GetLastError();
  }

  // The bytes of RCDATA `id` in the copy, loaded as a data file; "(missing)" if absent.
  std::string resource(int id) {
    // Each call loads the file anew, so it sees what the latest rewrite left.
    HMODULE image = LoadLibraryExA(copy_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (image == nullptr) return "(not loadable)";
    std::string bytes = "(missing)";
    HRSRC found = FindResourceExA(image, RT_RCDATA, MAKEINTRESOURCEA(id), kNeutral);
    if (found != nullptr) {
      const char* data = static_cast<const char*>(LockResource(LoadResource(image, found)));
      // The length comes from SizeofResource, so zero bytes inside the data are kept.
      bytes.assign(data, SizeofResource(image, found));
    }
    FreeLibrary(image);
    return bytes;
  }

  TempFolder folder_;
  std::string copy_;
  HMODULE library_ = nullptr;
  BeginUpdate begin_ = nullptr;
  Update update_ = nullptr;
  EndUpdate end_ = nullptr;
};

TEST_F(Unicows, RewritesOneResourceAndKeepsTheOthers) {
  ASSERT_EQ("original text", resource(1));
  // The explicit length of 12 keeps the zero byte and the two bytes after it.
  rewrite(std::string("new bytes\0\x01\xff", 12), false);
  EXPECT_EQ(std::string("new bytes\0\x01\xff", 12), resource(1));
  EXPECT_EQ("untouched", resource(2));
}

TEST_F(Unicows, DiscardedUpdateLeavesTheFileAsItWas) {
  std::string before, after;
  ASSERT_TRUE(readFile(copy_, &before));
  rewrite("thrown away", true);
  ASSERT_TRUE(readFile(copy_, &after));
  EXPECT_TRUE(before == after) << "the file changed";
}

}  // namespace
}  // namespace programs_test
