// What the build tests share: a scratch tree with a project directory (the ISF file and
// its source files, with chosen contents and write times), a program directory holding
// a small installer image and unicows.dll, an output directory; a sink that keeps every
// message with its colour; and readers for what the build wrote (filelist.txt from
// filelist.zip, archive entries, directory listings).
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "builder/packaging/build_paths.h"
#include "builder/packaging/package_build.h"
#include "builder/project/project.h"
#include "tests/support/temp_directory.h"

namespace builder {

namespace build_test {

struct SinkLine {
  std::string text;
  uint32_t colour;
  bool operator==(const SinkLine& o) const { return text == o.text && colour == o.colour; }
};
std::ostream& operator<<(std::ostream& out, const SinkLine& line);

class CapturingSink : public BuildSink {
 public:
  void clear() override { lines.clear(); }
  void add(const std::string& line, uint32_t colour) override;
  const SinkLine& last() const;

  std::vector<SinkLine> lines;
  // Called after each line is kept (a test may ask the build to stop from here).
  std::function<void(const SinkLine&)> onLine;
};

struct RecordingView : ProjectView {
  std::vector<std::string> errors;
  void setTitle(const std::string&) override {}
  void showError(const std::string& message) override { errors.push_back(message); }
};

// An archive's file entries (names as stored) with their bytes and the last-write
// times (UTC) the extracted files got, extracted by the unzip engine; `code` is the
// engine's result of the extraction, `tested` that of its test.
struct ArchiveContent {
  int32_t code = -1;
  int32_t tested = -1;
  std::map<std::string, std::string> files;
  std::map<std::string, platform::FileTime> times;
};
ArchiveContent readArchive(const std::string& archivePath);

// `text` with every `marker` replaced by `value` (a path inside a raw ISF text).
std::string fillIn(std::string text, const std::string& marker, const std::string& value);
// "%8.8x,%8.8x" of the local time the Package shows for a UTC write time.
std::string localTimeText(uint64_t utc);
// A FILETIME value as two halves.
platform::FileTime fileTime(uint64_t value);
// The path as the zip engine names an entry: no drive, forward slashes.
std::string entryNameOf(const std::string& windowsPath);

bool exists(const std::string& path);

// The bytes of the installer image: other bytes, the web address area, other bytes,
// the web path area, other bytes. Each area is its marker and zeros to 4096 bytes.
std::string installerImage();
size_t webAddressOffset();
size_t webPathOffset();

class BuildFixture : public ::testing::Test {
 protected:
  BuildFixture();
  ~BuildFixture() override;

  // A source file below the project directory, with its last write at `utc`.
  void addSource(const std::string& relative, const std::string& bytes, uint64_t utc);
  std::string projectPath(const std::string& relative) const { return projectDirectory + "\\" + relative; }

  // The whole ISF text with `features` inside cs-files and the settings of the fields
  // below (backslashes turned as the ISF file stores them).
  std::string isfText(const std::string& features) const;
  // Writes the ISF file into the project directory and loads it. 0 on success.
  int load(const std::string& features);
  // A new PackageBuild on the loaded project (kept until the next call).
  PackageBuild& builder();
  // The Build command.
  int build() { return builder().build(); }

  // filelist.txt as the installer gets it: extracted from filelist.zip by name.
  std::vector<std::string> fileListLines();
  std::string outputFile(const std::string& name) const { return outputDirectory + "\\" + name; }

  veld_test::TempDirectory scratch;
  std::string projectDirectory;  // scratch\proj: the ISF file and the sources
  std::string programDirectory;  // scratch\prog: setup.exe and unicows.dll
  std::string outputDirectory;   // scratch\out\web (not created before the build)
  std::string singleExe;         // scratch\out\Setup.exe

  // Settings written into the ISF file.
  std::string webSite = "downloads.example.com";
  std::string webPath = "/veld/";
  std::string disabledLanguages = "0";
  std::string buildWhat = "0";

  Project project;
  GeneralSettings settings;
  CapturingSink sink;
  RecordingView view;

 private:
  std::unique_ptr<PackageBuild> build_;
  std::string savedZone_;
  bool hadZone_ = false;
};

// The text of the unicows.dll of the program directory.
extern const char kUnicowsBytes[];

}  // namespace build_test

}  // namespace builder
