// Windows paths: full paths on both sides; how Linux maps them onto its files.
#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/platform.h"
#include "tests/support/temp_directory.h"

namespace {

using veld_test::CurrentDirectory;
using veld_test::readFile;
using veld_test::TempDirectory;
using veld_test::writeFile;

// The buffer is twice kMaxPath. A failure becomes the error text with its code, so a failing case
// shows the code in its message.
std::string fullPathOf(const std::string& path) {
  char out[platform::kMaxPath * 2];
  int result = platform::fullPath(path.c_str(), out, sizeof out);
  return result == 0 ? out : "<error " + std::to_string(result) + ">";
}

// Only the text is resolved: "c:\\Missing\\Dir" need not exist and keeps its case. ".." stops at
// the root, so C:\x\..\..\y gives C:\y. For UNC paths the server and share act as the root, and a
// trailing separator is kept.
TEST(PlatformFullPath, ResolvesDotsAndSeparatorsWithoutTheDisk) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"Z:\\a\\.\\b\\..\\c", "Z:\\a\\c"},
      {"Z:/a//b/", "Z:\\a\\b\\"},
      {"C:\\x\\..\\..\\y", "C:\\y"},
      {"C:\\", "C:\\"},
      {"c:\\Missing\\Dir\\file.TXT", "c:\\Missing\\Dir\\file.TXT"},
      {"\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
      {"\\\\srv\\share\\..\\..\\x", "\\\\srv\\share\\x"},
      {"\\\\srv\\share\\", "\\\\srv\\share\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, fullPathOf(c.path)) << c.path;
}

TEST(PlatformFullPath, RelativePathsStartAtTheCurrentDirectory) {
  TempDirectory dir;
  // The assertion below checks that "." now resolves to the temporary directory.
  CurrentDirectory inside(dir.path());
  std::string here = fullPathOf(".");
  ASSERT_EQ(dir.path(), here);
  // The drive prefix, for example "Z:", is what a rooted path like "\\x\\..\\y" is placed on.
  std::string drive = here.substr(0, 2);
  struct Case {
    const char* path;
    std::string expected;
  } cases[] = {
      {"f.txt", here + "\\f.txt"},
      {"sub\\..\\f.txt", here + "\\f.txt"},
      {"a/b/", here + "\\a\\b\\"},
      {"..", here.substr(0, here.rfind('\\'))},
      {"\\x\\..\\y", drive + "\\y"},  // rooted on the current drive
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, fullPathOf(c.path)) << c.path;
}

// The buffer of 8 is too small for the resolved path. The call returns kErrInvalid and empties the
// buffer instead of leaving "garbage" or a partial path. An empty input path is refused the same
// way.
TEST(PlatformFullPath, RefusesABufferTooSmall) {
  char out[8] = "garbage";
  EXPECT_EQ(platform::kErrInvalid, platform::fullPath("Z:\\a\\long\\path", out, sizeof out));
  EXPECT_STREQ("", out);
  EXPECT_EQ(platform::kErrInvalid, platform::fullPath("", out, sizeof out));
}

// The buffer here is four times kMaxPath.
std::string finalPathOf(const std::string& path) {
  char out[platform::kMaxPath * 4];
  int result = platform::finalPath(path.c_str(), out, sizeof out);
  return result == 0 ? out : "<error " + std::to_string(result) + ">";
}

// What a path names on the disk: one identity and one final path however a folder is
// reached (another spelling, or natively a symbolic link); what does not exist yet
// stays as written after the resolved part.
TEST(PlatformFinalPath, IdentityAndFinalPathFollowTheDiskNotTheText) {
  TempDirectory dir;
  ASSERT_EQ(0, platform::directoryCreate(dir.path("a").c_str()));
  ASSERT_EQ(0, platform::directoryCreate(dir.path("b").c_str()));
  // The expectations build on the final form of the temporary directory instead of dir.path(),
  // because finalPath reports what the disk holds.
  const std::string base = finalPathOf(dir.path());
  platform::FileIdentity a = {0, 0}, again = {0, 0}, b = {0, 0};
  ASSERT_EQ(0, platform::fileIdentity(dir.path("a").c_str(), &a));
  // This is another spelling, case and trailing separator for "a", and it must yield the same
  // identity.
  ASSERT_EQ(0, platform::fileIdentity(dir.path("b\\..\\A\\").c_str(), &again));
  ASSERT_EQ(0, platform::fileIdentity(dir.path("b").c_str(), &b));
  EXPECT_TRUE(a == again);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(platform::kErrNotFound, platform::fileIdentity(dir.path("none").c_str(), &b));
  // Only the existing part is resolved; "new\\x.txt", which does not exist, is appended as
  // written.
  EXPECT_EQ(base + "\\a\\new\\x.txt", finalPathOf(dir.path("b\\..\\a\\new\\x.txt")));
#ifndef _WIN32
  // The link is made with a Linux call on the Linux path. Its identity is that of "a", and its
  // final path names "a", even when the link's name is written in another case.
  ASSERT_EQ(0, symlink(dir.linuxPath("a").c_str(), dir.linuxPath("link").c_str()));
  ASSERT_EQ(0, platform::fileIdentity(dir.path("link").c_str(), &again));
  EXPECT_TRUE(a == again);
  EXPECT_EQ(base + "\\a\\y.txt", finalPathOf(dir.path("link\\y.txt")));
  EXPECT_EQ(base + "\\a", finalPathOf(dir.path("LINK")));
#endif
}

TEST(PlatformLocations, ModuleAndTemporaryDirectoryAreWindowsPaths) {
  char path[platform::kMaxPath * 4];
  // Characters 1 and 2 being ":\\" shows a drive-letter path. On Linux the drive is Z and the
  // executable name carries no extension.
  ASSERT_EQ(0, platform::modulePath(path, sizeof path));
  std::string module = path;
  EXPECT_EQ(":\\", module.substr(1, 2)) << module;
#ifdef _WIN32
  EXPECT_NE(std::string::npos, module.find("platform_tests.exe")) << module;
#else
  EXPECT_EQ("Z:\\", module.substr(0, 3)) << module;
  EXPECT_EQ("platform_tests", module.substr(module.rfind('\\') + 1)) << module;
#endif
  // The temporary directory ends in a backslash and must exist as a directory.
  ASSERT_EQ(0, platform::temporaryDirectory(path, sizeof path));
  std::string temp = path;
  EXPECT_EQ('\\', temp.back()) << temp;
  uint32_t attributes = 0;
  ASSERT_EQ(0, platform::fileAttributes(temp.c_str(), &attributes)) << temp;
  EXPECT_TRUE(attributes & platform::kAttrDirectory);
  char tiny[4];
  // A 4-byte buffer is too small for either path, so both calls return kErrInvalid.
  EXPECT_EQ(platform::kErrInvalid, platform::modulePath(tiny, sizeof tiny));
  EXPECT_EQ(platform::kErrInvalid, platform::temporaryDirectory(tiny, sizeof tiny));
}

#ifndef _WIN32

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Saves any previous value before setting the new one; a null value unsets the variable instead.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Puts the variable back as it was, or unsets it if it was absent before.
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals are used here.
  const char* name_;
  // Tells an absent variable apart from one that was set, so the destructor knows whether to
  // restore or unset.
  bool had_;
  std::string old_;
};

// TMPDIR "/var/tmp/" becomes "Z:\\var\\tmp\\": drive Z, with slashes turned into backslashes. The
// inner scope restores TMPDIR before the unset case, which falls back to /tmp.
TEST(PlatformLocations, TemporaryDirectoryFollowsTmpdirOnLinux) {
  char path[platform::kMaxPath];
  {
    ScopedEnv tmp("TMPDIR", "/var/tmp/");
    ASSERT_EQ(0, platform::temporaryDirectory(path, sizeof path));
    EXPECT_STREQ("Z:\\var\\tmp\\", path);
  }
  ScopedEnv tmp("TMPDIR", nullptr);
  ASSERT_EQ(0, platform::temporaryDirectory(path, sizeof path));
  EXPECT_STREQ("Z:\\tmp\\", path);
}

// Files made with Linux calls and UTF-8 names, reached through Windows paths.
class PlatformLinuxMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, mkdir(dir_.linuxPath("Dir").c_str(), 0777));
    make("Dir/File.txt", "file");
    make("caf\xc3\xa9.txt", "cafe");  // UTF-8 on disk
    make("\xe2\x82\xac.txt", "euro");
    // Drops the two-character drive prefix so that cases can reuse the rooted part with another
    // drive or with none.
    rooted_ = dir_.path().substr(2);  // "\tmp\veld-platform-..."
  }
  // The ASSERT_NE returns from make only, not from the calling test. fputs writes up to the first
  // zero byte.
  void make(const std::string& name, const std::string& content) {
    FILE* file = fopen(dir_.linuxPath(name).c_str(), "wb");
    ASSERT_NE(nullptr, file) << name;
    fputs(content.c_str(), file);
    fclose(file);
  }
  // lstat does not follow links, so a symbolic link counts as present even if its target does not
  // exist.
  bool existsOnLinux(const std::string& name) {
    struct stat status;
    return lstat(dir_.linuxPath(name).c_str(), &status) == 0;
  }
  TempDirectory dir_;
  std::string rooted_;
};

// Only drive Z and rooted paths reach Linux files; another drive and a UNC share do not. A path
// that continues through a file fails, and wildcard characters give a different error from a
// missing name.
TEST_F(PlatformLinuxMapping, WindowsPathsReachLinuxFiles) {
  struct Case {
    std::string path;
    std::string expected;  // content, or the error
  } cases[] = {
      {dir_.path("Dir\\File.txt"), "file"},
      {dir_.path("Dir/File.txt"), "file"},
      {dir_.path("dir\\FILE.TXT"), "file"},                // case-insensitive fallback
      {dir_.path("DIR\\.\\..\\Dir\\file.txt"), "file"},
      {rooted_ + "\\Dir\\File.txt", "file"},               // rooted: drive Z:
      {"z:" + rooted_ + "/dir/file.txt", "file"},
      {dir_.path("caf\xe9.txt"), "cafe"},                  // 1252 name, UTF-8 file
      {dir_.path("CAF\xc9.TXT"), "cafe"},                  // accented capitals fold too
      {dir_.path("\x80.txt"), "euro"},
      {"C:" + rooted_ + "\\Dir\\File.txt", "<error -1>"},  // no other drive
      {"\\\\server\\share" + rooted_ + "\\Dir\\File.txt", "<error -1>"},
      {dir_.path("Dir\\Missing.txt"), "<error -1>"},
      {dir_.path("Dir\\File.txt\\x"), "<error -1>"},
      {dir_.path("Dir\\F*.txt"), "<error -6>"},
      {dir_.path("Dir\\F?le.txt"), "<error -6>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, readFile(c.path)) << c.path;
}

TEST_F(PlatformLinuxMapping, RelativePathsUseTheCurrentDirectory) {
  CurrentDirectory inside(dir_.path());
  // leaf is the last component of the temporary directory, so "..\\leaf" climbs out and back in.
  std::string leaf = dir_.path().substr(dir_.path().rfind('\\') + 1);
  // "Z:Dir\\File.txt" is drive-relative and resolves against the current directory on Z.
  for (const char* path : {"Dir\\File.txt", "dir/file.txt", "Z:Dir\\File.txt"})
    EXPECT_EQ("file", readFile(path)) << path;
  EXPECT_EQ("file", readFile("..\\" + leaf + "\\DIR\\File.txt"));
}

TEST_F(PlatformLinuxMapping, NewNamesAreWrittenInUtf8IntoTheExistingCase) {
  // The name is written under "DIR". The checks below show the file landing inside the existing
  // "Dir" with a UTF-8 name, and no new "DIR" directory being made.
  ASSERT_TRUE(writeFile(dir_.path("DIR\\r\xe9sum\xe9 \x80.txt"), "new"));
  EXPECT_TRUE(existsOnLinux("Dir/r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac.txt"));
  EXPECT_FALSE(existsOnLinux("DIR"));
  platform::File* file = nullptr;
  // A create-new on an existing file whose name differs only in case is refused, and so is a
  // directory whose name differs only in case.
  EXPECT_EQ(platform::kErrExists,
            platform::fileOpen(dir_.path("dir\\FILE.txt").c_str(), platform::kOpenCreateNew, platform::kShareNone, &file));
  EXPECT_EQ(platform::kErrExists, platform::directoryCreate(dir_.path("dir").c_str()));
}

TEST_F(PlatformLinuxMapping, NamesOutsideTheAnsiPageAreListedWithQuestionMarks) {
  make("\xe6\x97\xa5\xe6\x9c\xac.txt", "kanji");  // two CJK characters
  make("bad\xff.bin", "not UTF-8");
  make("a\xc4\x81.txt", "a-macron");  // no best fit: Windows' "a" could be another file
  platform::FindData data;
  platform::Find* find = nullptr;
  std::string names;
  ASSERT_EQ(0, platform::findFirst(dir_.path("*").c_str(), &data, &find));
  do names += std::string(data.name) + "|";
  while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
  // Each listed name is followed by "|". The order follows the same case-insensitive folder order
  // as the other listing tests.
  EXPECT_EQ("a?.txt|bad?.bin|caf\xe9.txt|Dir|\x80.txt|??.txt|", names);
  // The name cannot be opened back: "?" is no character of a file name.
  EXPECT_EQ("<error -6>", readFile(dir_.path("??.txt")));
}

TEST_F(PlatformLinuxMapping, FullPathConvertsTheCurrentDirectoryName) {
  ASSERT_EQ(0, mkdir(dir_.linuxPath("d\xc3\xa9j\xc3\xa0").c_str(), 0777));
  CurrentDirectory inside(dir_.path("d\xc3\xa9j\xc3\xa0"));  // the Linux name's bytes
  // fullPath gives the directory name in the same form dir_.path() uses, not as the raw bytes
  // passed to CurrentDirectory.
  EXPECT_EQ(dir_.path("d\xe9j\xe0\\x.isf"), fullPathOf("x.isf"));
}

#endif  // _WIN32

}  // namespace
