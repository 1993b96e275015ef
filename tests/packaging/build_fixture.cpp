/*
 * Provides the shared helpers for the package build tests. BuildFixture builds a scratch tree with
 * a project directory and a program directory holding the installer image and unicows.dll. On
 * non-Windows hosts it moves the process clock to a fixed half-hour zone for the whole test and
 * restores it afterwards. load writes and loads the ISF text, builder() makes a PackageBuild that
 * reports to the capturing sink, and readArchive and fileListLines read the build's output back
 * through the unzip engine.
 */
#include "tests/packaging/build_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <ostream>

#include "archive/unzip/unzip.h"
#include "package/package_format.h"
#include "platform/platform.h"
#include "strings/texts.h"

namespace builder {


namespace build_test {

// The trailing NUL of the array is not part of the file: the constructor writes sizeof minus one
// bytes.
const char kUnicowsBytes[] = "MZ unicows stand-in\x01\x02\x03";

namespace {

using veld_test::readFile;
using veld_test::writeFile;

#ifndef _WIN32
// Natively the tests run half an hour off the hour from UTC, so that a time written
// without its conversion to local time shows.
const char kZone[] = "<+0330>-3:30";
// The zone is 3 h 30 min east of UTC, in 100-ns FILETIME ticks: 12600 s times 10^7 gives
// 126000000000.
const int64_t kZoneBias = (3 * 60 + 30) * 60 * 10000000LL;
#endif

// These are the filler lengths before, between and after the two text areas; they fix the offsets
// returned by webAddressOffset and webPathOffset.
const size_t kBefore = 300, kBetween = 200, kAfter = 100;

std::string pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // Each byte lies in 0x41..0x72, so the filler never holds a zero. For example, seed 1 at i = 0
  // gives 0x42.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x41 + (i * 7 + seed) % 50);
  return bytes;
}

std::string area(const char* marker) {
  std::string bytes(package::kTextAreaSize, '\0');
  // Only kMarkerLength bytes of the marker are copied, so the marker must be at least that long;
  // the rest of the area stays zero.
  memcpy(&bytes[0], marker, package::kMarkerLength);
  return bytes;
}

// Attribute text as the ISF file stores it: markup characters escaped.
std::string escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const SinkLine& line) {
  char colour[16];
  snprintf(colour, sizeof colour, "%06x", static_cast<unsigned>(line.colour));
  return out << "{\"" << line.text << "\", " << colour << "}";
}

void CapturingSink::add(const std::string& line, uint32_t colour) {
  lines.push_back(SinkLine{line, colour});
  if (onLine) onLine(lines.back());
}

const SinkLine& CapturingSink::last() const {
  static const SinkLine none{"<no line>", 0};
  return lines.empty() ? none : lines.back();
}

std::string fillIn(std::string text, const std::string& marker, const std::string& value) {
  // The search resumes past the inserted value, so a value that itself contains the marker is not
  // replaced again.
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

platform::FileTime fileTime(uint64_t value) {
  // The low 32 bits go to low and the high 32 bits to high.
  return platform::FileTime{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

std::string localTimeText(uint64_t utc) {
#ifdef _WIN32
  const platform::FileTime local = platform::toLocalFileTime(fileTime(utc));
#else
  // Off Windows the constructor has set TZ to kZone, so local time is UTC plus the fixed bias.
  const platform::FileTime local = fileTime(utc + kZoneBias);
#endif
  char text[32];
  // The low half comes first. For example, a UTC value of 0 off Windows gives 126000000000,
  // printed as "562f6c00,0000001d".
  snprintf(text, sizeof text, "%8.8x,%8.8x", static_cast<unsigned>(local.low), static_cast<unsigned>(local.high));
  return text;
}

std::string entryNameOf(const std::string& windowsPath) {
  // A drive prefix such as "C:" is dropped, then leading slashes, so "C:\a\b.txt" becomes
  // "a/b.txt".
  std::string name = windowsPath.size() > 2 && windowsPath[1] == ':' ? windowsPath.substr(2) : windowsPath;
  while (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.erase(0, 1);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

namespace {
// An extraction by the unzip engine, quiet, replacing what is there. The strings must
// outlive the record.
UNZIPCMDSTRUCT extractRecord(const std::string& archive, const char* filespec, const std::string& destination) {
  UNZIPCMDSTRUCT record;
  // Zeroing first leaves every field the record does not set at 0.
  memset(&record, 0, sizeof record);
  record.structSize = UNZIP_GENERATION_SIZE_3;
  record.Function = UNZIP_EXTRACT;
  record.lpszZIPFile = archive.c_str();
  record.lpszFilespec = filespec;
  record.index = -1;
  record.lpszDestination = destination.c_str();
  record.overWriteFlag = 1;
  record.quietFlag = 1;
  record.recurseFlag = 1;
  return record;
}
}  // namespace

ArchiveContent readArchive(const std::string& archivePath) {
  ArchiveContent content;
  veld_test::TempDirectory target;
  // The "*.*" filespec with recurseFlag takes every entry, and each entry lands below the
  // temporary directory.
  UNZIPCMDSTRUCT record = extractRecord(archivePath, "*.*", target.path());
  record.testFlag = 1;
  // The test pass runs first and writes nothing. Its result is kept apart from that of the real
  // extraction.
  content.tested = unzipExecute(&record);
  record.testFlag = 0;
  content.code = unzipExecute(&record);
  // If extraction fails, files and times stay empty and code holds the engine's result.
  if (content.code != 0) return content;

  UNZIPCMDSTRUCT count = record;
  count.Function = UNZIP_COUNTALL;
  // A counting failure is reported as -2 and a failure to read one entry's info as -3, so they
  // stay apart from the engine's own codes.
  if (unzipExecute(&count) != 0) {
    content.code = -2;
    return content;
  }
  for (int32_t i = 0; i < count.returnCount; ++i) {
    ZipItemInfo info;
    UNZIPCMDSTRUCT get = record;
    get.Function = UNZIP_GETINFOBYINDEX;
    get.zInfo = &info;
    get.index = i;
    if (unzipExecute(&get) != 0) {
      content.code = -3;
      return content;
    }
    std::string name = info.name;
    if (name.empty() || name.back() == '/') continue;  // a directory entry
    std::string local = name;
    // The entry name uses forward slashes, while target.path is given backslashes.
    std::replace(local.begin(), local.end(), '/', '\\');
    content.files[name] = readFile(target.path(local));
    // The time recorded is the last-write time the extracted file got, not the time stored in the
    // archive.
    platform::fileInfo(target.path(local).c_str(), nullptr, &content.times[name], nullptr);
  }
  return content;
}

bool exists(const std::string& path) {
  uint32_t attributes = 0;
  return platform::fileAttributes(path.c_str(), &attributes) == 0;
}

size_t webAddressOffset() { return kBefore; }
size_t webPathOffset() { return kBefore + package::kTextAreaSize + kBetween; }

std::string installerImage() {
  // The two bytes of "MZ" plus kBefore-2 filler bytes place the web address area exactly at
  // kBefore.
  return "MZ" + pattern(kBefore - 2, 1) + area(package::kWebAddressMarker) + pattern(kBetween, 2) +
         area(package::kWebPathMarker) + pattern(kAfter, 3);
}

BuildFixture::BuildFixture() {
  texts::setLanguage(texts::kEnglish);
#ifndef _WIN32
  const char* zone = getenv("TZ");
  hadZone_ = zone != nullptr;
  // The old TZ, or its absence, is kept so that the destructor can restore it.
  if (hadZone_) savedZone_ = zone;
  setenv("TZ", kZone, 1);
  // tzset makes the C library read the new TZ now; without it, local-time conversions could keep
  // the old zone.
  tzset();
#endif
  projectDirectory = scratch.path("proj");
  programDirectory = scratch.path("prog");
  // The build creates this nested folder itself.
  outputDirectory = scratch.path("out\\web");
  singleExe = scratch.path("out\\Setup.exe");
  platform::directoryCreate(projectDirectory.c_str());
  platform::directoryCreate(programDirectory.c_str());
  EXPECT_TRUE(writeFile(programDirectory + "\\setup.exe", installerImage()));
  // unicows.dll gets the bytes of kUnicowsBytes without its terminating NUL.
  EXPECT_TRUE(writeFile(programDirectory + "\\unicows.dll", std::string(kUnicowsBytes, sizeof kUnicowsBytes - 1)));
}

BuildFixture::~BuildFixture() {
#ifndef _WIN32
  if (hadZone_)
    setenv("TZ", savedZone_.c_str(), 1);
  else
    unsetenv("TZ");
  // tzset runs again so the restored zone takes effect for later tests.
  tzset();
#endif
}

void BuildFixture::addSource(const std::string& relative, const std::string& bytes, uint64_t utc) {
  // Every folder on the way.
  for (size_t at = relative.find('\\'); at != std::string::npos; at = relative.find('\\', at + 1))
    platform::directoryCreate(projectPath(relative.substr(0, at)).c_str());
  const std::string path = projectPath(relative);
  ASSERT_TRUE(writeFile(path, bytes)) << path;
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file)) << path;
  const platform::FileTime time = fileTime(utc);
  // Only the last-write time is set; creation and access times stay as they were.
  EXPECT_EQ(0, platform::fileSetTimes(file, nullptr, nullptr, &time)) << path;
  EXPECT_EQ(0, platform::fileClose(file)) << path;
}

std::string BuildFixture::isfText(const std::string& features) const {
  auto setting = [](const char* name, const std::string& value) {
    return std::string("<") + name + " value=\"" + escaped(value) + "\" />\n";
  };
  // Values pass through escaped, so the install path "<ProgramFiles>\App" is written as
  // "&lt;ProgramFiles&gt;\App". The features text is inserted as given.
  return "<veld-project>\n<cs-general>\n" + setting("application-name", "App") + setting("application-version", "1.0") +
         setting("company-name", "Co") + setting("install-path", "<ProgramFiles>\\App") + "<languages disable=\"" +
         disabledLanguages + "\" />\n</cs-general>\n<cs-create-setup>\n" + setting("setup-filename", singleExe) +
         setting("web-files-directory", outputDirectory) + setting("web-site", webSite) + setting("web-path", webPath) +
         setting("build-what", buildWhat) + "</cs-create-setup>\n<cs-files>\n" + features +
         "\n</cs-files>\n</veld-project>\n";
}

int BuildFixture::load(const std::string& features) {
  const std::string path = projectPath("project.isf");
  // -100 reports a failed write before any load is tried.
  if (!writeFile(path, isfText(features))) return -100;
  return project.load(path, settings, view);
}

PackageBuild& BuildFixture::builder() {
  BuildOptions options;
  options.programDirectory = programDirectory;
  // Messages of the zip engine go to the sink: a message box would stop the test.
  options.engineMessagesToSink = true;
  // reset destroys any earlier build, so a reference returned before becomes invalid.
  build_.reset(new PackageBuild(project, settings, sink, view, options));
  return *build_;
}

std::vector<std::string> BuildFixture::fileListLines() {
  // Extracted by name without folders, as the installer takes it.
  veld_test::TempDirectory work;
  const std::string archive = outputFile("filelist.zip");
  UNZIPCMDSTRUCT record = extractRecord(archive, "filelist.txt", work.path());
  record.noDirectoryNamesFlag = 1;
  EXPECT_EQ(0, unzipExecute(&record)) << archive;
  const std::string text = readFile(work.path("filelist.txt"));
  std::vector<std::string> lines;
  package::LineReader reader(text.data(), text.size());
  package::Slice line;
  while (reader.next(&line)) lines.emplace_back(line.data, line.size);
  // Every line ends with CR LF, the last one too.
  size_t feeds = 0, crlf = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') ++feeds, crlf += i > 0 && text[i - 1] == '\r';
  // A final line without LF would make lines outnumber feeds, and a bare LF would make feeds
  // outnumber crlf.
  EXPECT_EQ(lines.size(), feeds) << text;
  EXPECT_EQ(feeds, crlf) << text;
  return lines;
}

}  // namespace build_test

}  // namespace builder
