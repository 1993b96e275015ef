// The build: the open Project becomes a Package in the WEB files installation directory
// (setup.exe, one archive per folder of each Feature, filelist.zip, instinfo.txt), and
// then, unless the author chose "Build only web installation", a single-exe installer.
// Every step reports a coloured line through a BuildSink; every failure has shown its
// message when a call returns a negative number. The main window's Build button and
// the command line run the same calls.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "builder/project/project.h"
#include "package/package_format.h"
#include "platform/text_format.h"
#include "strings/texts.h"

namespace builder {

// Colours of the build messages, as Windows' RGB values (0x00BBGGRR).
enum BuildColour : uint32_t {
  kColourBlue = 0x00FF0000,
  kColourRed = 0x000000FF,
  kColourGreen = 0x00008000,
  kColourOlive = 0x00008080,
};

// Results of writing an output file, besides 0; each has shown its message.
enum OutputFileFailure : int {
  kCantCreateOutput = -100,   // the file could not be created
  kCantReadInstaller = -101,  // the installer image to copy could not be read
  kCantWriteOutput = -102,    // the file could not be written whole (and was deleted)
};

// Where the build's messages go: the main window's box, or the console.
class BuildSink {
 public:
  virtual ~BuildSink() = default;
  // Empties the messages of the previous build.
  virtual void clear() {}
  // One message line, without its line end.
  virtual void add(const std::string& line, uint32_t colour) = 0;
};

struct BuildOptions {
  // The directory of the running builder, without a trailing backslash: it holds the
  // installer image (setup.exe) and unicows.dll.
  std::string programDirectory;
  // The zip engine's own error and warning texts go to the sink as red lines instead
  // of message boxes (a command line has no one to click them away).
  bool engineMessagesToSink = false;
};

// Writes the WEB site and the WEB path into an installer image's two text areas, as
// the build does for the web installation's setup.exe and the single-exe installer.
void fillInstallerTextAreas(std::string& image, const std::string& webSite, const std::string& webPath);

class PackageBuild {
 public:
  // `settings` are the window's values; they are written into the Project first.
  PackageBuild(Project& project, GeneralSettings& settings, BuildSink& sink, ProjectView& view,
               BuildOptions options);
  PackageBuild(const PackageBuild&) = delete;
  PackageBuild& operator=(const PackageBuild&) = delete;

  // The package build. 0 on success, negative on failure.
  int buildPackage();
  // The single-exe installer from what buildPackage left in the output directory.
  // 0 on success, negative on failure (an incomplete file is not left behind).
  int buildSingleExe();
  // The Build command: buildPackage, then buildSingleExe unless the settings ask for the
  // web installation only. 0 when everything asked for was built.
  int build();

 private:
  struct FolderState;

  // The size (low 32 bits) and the local last-write time of a file opened without
  // sharing; false when it cannot be opened or read.
  static bool getFileInfo(const std::string& path, uint32_t* size, platform::FileTime* localTime);
  // Archives the files with the zip engine (update when the archive exists, else add),
  // factor 9; returns the engine's result.
  int createArchive(const std::string& archivePath, const std::vector<std::string>& sources);
  // The whole file, or false after message 144, 145 or 146.
  bool readWholeFile(const std::string& path, std::string& content);
  // Shows the message of a failed read (textId not 0); true when textId is 0.
  bool reportRead(int textId, const std::string& path);
  // Appends the file at path to the single-exe in pieces (the image with its text
  // areas filled) at offset; its size. False after its message.
  bool appendInPieces(const std::string& path, platform::File* exe, bool image, uint64_t offset, uint64_t* size);

  void message(int textId, uint32_t colour);
  void message(int textId, const std::string& argument, uint32_t colour);
  // The text of `textId` with its "%" fields filled by `values` in order.
  template <typename... Values>
  void messagef(uint32_t colour, int textId, const Values&... values) {
    sink_.add(platform::formatText(texts::text(textId), values...), colour);
  }
  bool refuseOutput();
  bool checkValue(const std::string& value);
  void eraseOldFiles();
  int writeWebSetup();
  int buildFeatures();
  int buildFeature(XmlNode* feature, int number, int parent);
  int buildFolder(XmlNode* folder, unsigned featureNumber, unsigned& archiveIndex);
  int addMember(XmlNode* member, FolderState& state);
  bool addSource(FolderState& state, const std::string& path);
  int addGroupFiles(const std::string& baseFolder, const std::string& currentFolder, FolderState& state);
  static constexpr int kFolderAlreadyOpen = 1;
  int addSubfolderFiles(const std::string& baseFolder, const std::string& currentFolder, FolderState& state);
  int cantReadFolder(const std::string& folder);
  int writeFileList();
  int writeHeader(const std::string (&general)[4]);
  std::string installerImagePath() const;
  // Creates and writes a whole file: 0, kCantCreateOutput or kCantWriteOutput.
  int writeWholeFile(const std::string& path, const void* data, size_t size);

  Project& project_;
  GeneralSettings& settings_;
  BuildSink& sink_;
  ProjectView& view_;
  BuildOptions options_;
  // Full paths, a relative one taken from the project's directory; set by buildPackage.
  std::string outputDirectory_;
  std::string singleExePath_;
  package::TextBuffer lines_;  // filelist.txt, line by line, with CR LF
};

// The directory part of the running program's path (its module path up to the last
// backslash); empty when it cannot be found.
std::string programDirectory();

}  // namespace builder
