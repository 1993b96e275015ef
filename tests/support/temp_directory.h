// A fresh directory under the platform's temporary directory for one test, removed
// with its contents at the end; and small file helpers built on the platform calls.
#pragma once
#include <string>
#include <vector>

namespace veld_test {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // The Windows path of the directory ("Z:\tmp\veld-test-...", no final "\"),
  // or of a name inside it.
  const std::string& path() const { return path_; }
  std::string path(const std::string& relative) const { return path_ + "\\" + relative; }
#ifndef _WIN32
  // The same on Linux ("/tmp/veld-test-...").
  std::string linuxPath(const std::string& relative = "") const;
#endif

 private:
  std::string path_;
};

bool writeFile(const std::string& path, const std::string& bytes);
// The bytes of the file, or "<error N>" when it cannot be read.
std::string readFile(const std::string& path);
void removeTree(const std::string& path);
// Every file and folder (folders with a final "\\") below root\relative, named from
// root, sorted.
std::vector<std::string> listTree(const std::string& root, const std::string& relative = "");

// Whether the test runs under Wine, for the few places where Wine is not Windows.
bool runningUnderWine();

// Makes the directory at the Windows path `path` current while it lives (on Linux
// the bytes of its names are taken as they are).
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path);
  ~CurrentDirectory();

 private:
  std::string saved_;
};

}  // namespace veld_test
