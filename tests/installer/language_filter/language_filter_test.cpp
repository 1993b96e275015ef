// The language reduction of installed program files under Wine, with the resource-update
// entry points taken from our unicows.dll, on samples built with windres.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "installer/core/resource_languages.h"
#include "installer/win32/installed_file_languages.h"
#include "programs_support.h"
#include "strings/installer_texts.h"

using namespace installer;
using programs_test::readFile;
using programs_test::TempFolder;
using programs_test::windowsPath;

namespace {

const std::string kUnicows = windowsPath(VELD_UNICOWS_DLL);
const std::string kSample = windowsPath(VELD_LANGUAGE_SAMPLE_EXE);
const std::string kSampleWithoutEnglish = windowsPath(VELD_LANGUAGE_SAMPLE_NO_ENGLISH_EXE);

std::string keyText(LPCSTR key) {
  if (!IS_INTRESOURCE(key)) return key;
  char number[16];
  wsprintfA(number, "%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(key)));
  return number;
}

// With the size and hash of each resource's bytes when `contents` is set.
struct Listing {
  bool contents;
  std::string text;
};

BOOL CALLBACK listLanguage(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR context) {
  Listing& listing = *reinterpret_cast<Listing*>(context);
  char text[8];
  wsprintfA(text, ":%04X", language);
  listing.text += keyText(type) + "/" + keyText(name) + text;
  if (listing.contents) {
    HRSRC found = FindResourceExA(module, type, name, language);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // Its size and a hash of its bytes (FNV-1a), which keep the listing one line each.
    DWORD size = bytes ? SizeofResource(module, found) : 0;
    uint32_t hash = 2166136261u;
    for (DWORD i = 0; i < size; ++i) hash = (hash ^ static_cast<uint8_t>(bytes[i])) * 16777619u;
    char digest[32];
    wsprintfA(digest, " %lu bytes %08lX", static_cast<unsigned long>(size), static_cast<unsigned long>(hash));
    listing.text += bytes ? digest : " (unreadable)";
  }
  listing.text += "\n";
  return TRUE;
}

BOOL CALLBACK listName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR listing) {
  EnumResourceLanguagesA(module, type, name, listLanguage, listing);
  return TRUE;
}

BOOL CALLBACK listType(HMODULE module, LPSTR type, LONG_PTR listing) {
  EnumResourceNamesA(module, type, listName, listing);
  return TRUE;
}

// Every resource of a program file, one "type/name:language" line each (followed by its
// size and hash when `contents`), as the system enumerates them; "(not loadable)"
// when it cannot load the file.
std::string resourceListing(const std::string& path, bool contents = false) {
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return "(not loadable)";
  Listing listing = {contents, std::string()};
  EnumResourceTypesA(module, listType, reinterpret_cast<LONG_PTR>(&listing));
  FreeLibrary(module);
  return listing.text;
}

// The resources of `listing` (with contents) whose "type/name:language" is a line of `kept`.
std::string onlyThose(const std::string& listing, const std::string& kept) {
  std::string result;
  for (size_t start = 0, end; start < listing.size(); start = end + 1) {
    end = listing.find('\n', start);
    std::string line = listing.substr(start, end - start + 1);
    if (kept.find(line.substr(0, line.find(' ')) + "\n") != std::string::npos) result += line;
  }
  return result;
}

// The listing of a sample reduced to `language` (4 hex digits) in every resource.
std::string reducedSample(const std::string& language, bool withNeutralResource) {
  const std::string l = ":" + language + "\n";
  return "PAYLOAD/5" + l + "5/100" + l + "6/1" + l + "10/GREETING" + l +
         (withNeutralResource ? "10/7:0000\n" : "") + "16/1" + l;
}

// Where the resource section of a program file starts in the file; 0 when not found.
size_t resourceSectionOffset(const std::string& program) {
  const char* base = program.data();
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  auto section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section)
    if (memcmp(section->Name, ".rsrc", 6) == 0) return section->PointerToRawData;
  ADD_FAILURE() << "no resource section";
  return 0;
}

// Between entry point types, through void (*)() so that the compiler accepts the cast.
template <typename Function>
Function entry(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}
template <typename Function>
FARPROC asEntry(Function function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// A file's bytes, times and attributes. The times are read before the bytes: reading
// the bytes may move the access time.
struct FileState {
  WIN32_FILE_ATTRIBUTE_DATA data;
  std::string bytes;
};

FileState stateOf(const std::string& path) {
  FileState state;
  EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &state.data)) << path;
  EXPECT_TRUE(readFile(path, &state.bytes)) << path;
  return state;
}

bool operator==(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Times and attributes as they were; the bytes too when `sameBytes`.
void expectKept(const FileState& before, const FileState& after, bool sameBytes) {
  if (sameBytes) {
    EXPECT_TRUE(before.bytes == after.bytes) << "the file's bytes changed";
  }
  EXPECT_TRUE(before.data.ftCreationTime == after.data.ftCreationTime) << "creation time";
  EXPECT_TRUE(before.data.ftLastAccessTime == after.data.ftLastAccessTime) << "access time";
  EXPECT_TRUE(before.data.ftLastWriteTime == after.data.ftLastWriteTime) << "last-write time";
  EXPECT_EQ(before.data.dwFileAttributes, after.data.dwFileAttributes);
}

FILETIME timeOf(WORD year, WORD month, WORD day, WORD milliseconds) {
  SYSTEMTIME system = {year, month, 0, day, 10, 20, 30, milliseconds};
  FILETIME time;
  SystemTimeToFileTime(&system, &time);
  return time;
}

class LanguageFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadLibraryA(kUnicows.c_str());
    ASSERT_NE(nullptr, library_) << kUnicows << " error " << GetLastError();
    entries_ = {GetProcAddress(library_, "BeginUpdateResourceW"), GetProcAddress(library_, "UpdateResourceW"),
                GetProcAddress(library_, "EndUpdateResourceW")};
    ASSERT_TRUE(entries_.beginUpdateResource && entries_.updateResource && entries_.endUpdateResource);
  }
  void TearDown() override { FreeLibrary(library_); }

  // A copy of `source` as an installation leaves it (times of its package, read-only),
  // with its state as the filter finds it.
  std::string installedCopy(const std::string& source, const char* name, FileState* state) {
    std::string path = folder_ / name;
    EXPECT_TRUE(CopyFileA(source.c_str(), path.c_str(), FALSE)) << source;
    EXPECT_TRUE(readFile(path, &state->bytes));
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME created = timeOf(2001, 2, 3, 400), accessed = timeOf(2002, 5, 6, 700),
             written = timeOf(2001, 2, 4, 900);
    EXPECT_TRUE(SetFileTime(file, &created, &accessed, &written));
    CloseHandle(file);
    EXPECT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &state->data));
    return path;
  }

  TempFolder folder_;
  HMODULE library_ = nullptr;
  ResourceUpdateEntries entries_ = {};
};

TEST_F(LanguageFilter, SamplesHoldEveryLanguage) {
  std::string listing = resourceListing(kSample);
  for (const char* line : {"5/100:0000\n5/100:0407\n5/100:0409\n5/100:040C\n", "6/1:0407\n6/1:0409\n6/1:040C\n",
                           "16/1:0407\n16/1:0409\n16/1:040C\n", "PAYLOAD/5:0407\nPAYLOAD/5:0409\nPAYLOAD/5:040C\n"
                           "PAYLOAD/5:0C0C\n", "10/7:0000\n"})
    EXPECT_NE(std::string::npos, listing.find(line)) << line << " in\n" << listing;
  EXPECT_NE(std::string::npos, resourceListing(kSampleWithoutEnglish).find("6/1:0407\n6/1:040C\n"));
}

TEST_F(LanguageFilter, KeepsOneLanguagePerResourceAndTheProgramStillRuns) {
  struct Case {
    const std::string* sample;
    uint32_t languageCode;
    std::string resources;
    std::string programOutput;  // its two strings and its dialog's text
  } cases[] = {
      {&kSample, 5, reducedSample("040C", true), "Bonjour\nAu revoir\nDialogue francais\n"},
      {&kSample, 4, reducedSample("0407", true), "Hallo\nAuf Wiedersehen\nDeutscher Dialog\n"},
      {&kSample, 1, reducedSample("0409", true), "Hello\nGoodbye\nEnglish dialog\n"},
      // Spanish is not there: English stays, before the neutral dialog listed first.
      {&kSample, 3, reducedSample("0409", true), "Hello\nGoodbye\nEnglish dialog\n"},
      // Neither Spanish nor English: the first listed, German (0x407 before 0x40C).
      {&kSampleWithoutEnglish, 3, reducedSample("0407", false), "Hallo\nAuf Wiedersehen\nDeutscher Dialog\n"},
      {&kSampleWithoutEnglish, 5, reducedSample("040C", false), "Bonjour\nAu revoir\nDialogue francais\n"},
  };
  int number = 0;
  for (const Case& c : cases) {
    char name[32];
    wsprintfA(name, "program%d.exe", number++);
    SCOPED_TRACE(std::string(name) + " for language " + std::to_string(c.languageCode));
    FileState before;
    std::string path = installedCopy(*c.sample, name, &before);

    InstalledFileFilterOutcome outcome = filterInstalledFileLanguages(path, c.languageCode, entries_);
    EXPECT_EQ(0, outcome.runResult);
    EXPECT_EQ(kResourceFilterDone, outcome.filterResult);
    FileState after = stateOf(path);
    EXPECT_LT(after.bytes.size(), before.bytes.size());
    expectKept(before, after, false);
    EXPECT_EQ(c.resources, resourceListing(path));
    EXPECT_EQ(onlyThose(resourceListing(*c.sample, true), c.resources), resourceListing(path, true))
        << "the kept resources' bytes";

    DWORD exitCode = 99;
    ASSERT_TRUE(programs_test::runProgram(path, 20000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    std::string output;
    EXPECT_TRUE(readFile(path + ".txt", &output));
    EXPECT_EQ(c.programOutput, output);
  }
}

TEST_F(LanguageFilter, LeavesAFileWithOneLanguagePerResourceUntouched) {
  FileState before;
  std::string reduced = installedCopy(kSample, "reduced.exe", &before);
  ASSERT_EQ(0, filterInstalledFileLanguages(reduced, 5, entries_).runResult);
  SetFileAttributesA(reduced.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(CopyFileA(reduced.c_str(), (folder_ / "reduced-once.exe").c_str(), FALSE));
  reduced = installedCopy(folder_ / "reduced-once.exe", "reduced.exe", &before);
  InstalledFileFilterOutcome outcome = filterInstalledFileLanguages(reduced, 4, entries_);
  EXPECT_EQ(0, outcome.runResult);
  EXPECT_EQ(kResourceFilterNothingToDo, outcome.filterResult);
  expectKept(before, stateOf(reduced), true);
}

TEST_F(LanguageFilter, AFileThatIsNoProgramIsLeftAsItWas) {
  std::string program;
  ASSERT_TRUE(readFile(kSample, &program));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"readme.txt", "MZ but not a program at all"},
      {"empty.dll", ""},
      // Headers intact, the resource section cut short in its directory.
      {"cut.exe", program.substr(0, resourceSectionOffset(program) + 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = folder_ / (std::string("source-") + c.name);
    ASSERT_TRUE(programs_test::writeFile(source, c.bytes));
    FileState before;
    std::string path = installedCopy(source, c.name, &before);
    InstalledFileFilterOutcome outcome = filterInstalledFileLanguages(path, 5, entries_);
    EXPECT_EQ(0, outcome.runResult);  // not an error for the installation
    EXPECT_EQ(kResourceFilterNothingToDo, outcome.filterResult);
    expectKept(before, stateOf(path), true);
  }
}

// Whatever the system's loader makes of a program cut anywhere before the end of its
// resources, the filter comes back, and unless it rewrote the file the file is unchanged.
TEST_F(LanguageFilter, SurvivesAProgramCutAnywhere) {
  std::string program;
  ASSERT_TRUE(readFile(kSample, &program));
  size_t end = resourceSectionOffset(program) + 0xA00;
  ASSERT_LT(end, program.size());
  for (size_t size = 0; size < end; size += 61) {
    SCOPED_TRACE("cut at " + std::to_string(size));
    std::string source = folder_ / "source-cut.exe";
    ASSERT_TRUE(programs_test::writeFile(source, program.substr(0, size)));
    FileState before;
    std::string path = installedCopy(source, "cut.exe", &before);
    InstalledFileFilterOutcome outcome = filterInstalledFileLanguages(path, 5, entries_);
    FileState after = stateOf(path);
    if (outcome.filterResult != kResourceFilterDone) {
      EXPECT_TRUE(before.bytes == after.bytes);
    }
    EXPECT_EQ(before.data.dwFileAttributes, after.data.dwFileAttributes);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST_F(LanguageFilter, AMissingFileCannotBeRead) {
  InstalledFileFilterOutcome outcome = filterInstalledFileLanguages(folder_ / "absent.exe", 5, entries_);
  EXPECT_EQ(kLanguageFilterCannotReadTimes, outcome.runResult);
  EXPECT_EQ(kInstallerTextCannotRead, outcome.textId);
  EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), outcome.systemError);
}

// Entry points that fail the way a full disk or a refused file would, around the real ones.
std::string gTarget;
ResourceUpdateEntries gReal;

HANDLE WINAPI refusedBegin(LPCWSTR, BOOL) {
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}
BOOL WINAPI refusedUpdate(HANDLE, LPCWSTR, LPCWSTR, WORD, LPVOID, DWORD) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return FALSE;
}
// Drops the update, then cuts the file in half as a write that ran out of room would.
BOOL WINAPI halfWrittenEnd(HANDLE update, BOOL) {
  entry<BOOL(WINAPI*)(HANDLE, BOOL)>(gReal.endUpdateResource)(update, TRUE);
  HANDLE file = CreateFileA(gTarget.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFilePointer(file, GetFileSize(file, nullptr) / 2, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

TEST_F(LanguageFilter, AFailedRewriteLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    FARPROC begin, update, end;
    int filterResult;
    DWORD systemError;
  } cases[] = {
      {"begin refused", asEntry(refusedBegin), nullptr, nullptr, kResourceFilterBeginFailed,
       ERROR_ACCESS_DENIED},
      {"update refused", nullptr, asEntry(refusedUpdate), nullptr, kResourceFilterUpdateFailed,
       ERROR_NOT_ENOUGH_MEMORY},
      {"end wrote half", nullptr, nullptr, asEntry(halfWrittenEnd), kResourceFilterEndFailed,
       ERROR_DISK_FULL},
  };
  gReal = entries_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileState before;
    gTarget = installedCopy(kSample, "failing.exe", &before);
    ResourceUpdateEntries entries = {c.begin ? c.begin : entries_.beginUpdateResource,
                                     c.update ? c.update : entries_.updateResource,
                                     c.end ? c.end : entries_.endUpdateResource};
    InstalledFileFilterOutcome outcome = filterInstalledFileLanguages(gTarget, 5, entries);
    EXPECT_EQ(kLanguageFilterFailed, outcome.runResult);
    EXPECT_EQ(kInstallerTextCannotWrite, outcome.textId);
    EXPECT_EQ(c.filterResult, outcome.filterResult);
    EXPECT_EQ(c.systemError, outcome.systemError);
    expectKept(before, stateOf(gTarget), true);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder_ / "*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "a copy was left behind: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
}

TEST_F(LanguageFilter, AFileInUseIsReportedAndKept) {
  FileState before;
  std::string path = installedCopy(kSample, "in-use.exe", &before);
  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, holder);
  InstalledFileFilterOutcome outcome = filterInstalledFileLanguages(path, 5, entries_);
  CloseHandle(holder);
  EXPECT_EQ(kLanguageFilterFailed, outcome.runResult);
  EXPECT_EQ(kResourceFilterBeginFailed, outcome.filterResult) << "system error " << outcome.systemError;
  EXPECT_TRUE(before.bytes == stateOf(path).bytes);
  EXPECT_NE(std::string::npos, resourceListing(path).find("6/1:0407\n6/1:0409\n6/1:040C\n"));
}

}  // namespace
