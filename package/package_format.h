// The Package: every file, line and record that passes from the builder to the installer.
// This is the one place that knows their layout; the builder writes with it and the
// installer reads with it. Readers survive any bytes.
//
//   output directory (web installation)      single-exe installer, from its first byte
//   ------------------------------------      -----------------------------------------
//   setup.exe     image, text areas filled    image (setup.exe, text areas filled)
//   N-K.zip       one per folder of Feature N  every *.ZIP of the output directory,
//   filelist.zip  filelist.txt + unicows.dll   then instinfo.txt, back to back
//   instinfo.txt  the header line              directory: one 64-byte record per file,
//                                                "name,offset,size" and zeros
//                                              directory offset   (4, little-endian)
//                                              record count       (4, little-endian)
//                                              "VELDSETUPDATA" 0  (14)
//
// Text is ANSI, fields are separated by commas with no quoting, lines end with CR LF.
// A file time is a local FILETIME written as two "%8.8x" fields, low half first.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

namespace package {

// ---- limits and tags ----------------------------------------------------------
constexpr char kHeaderTag[] = "VELDSETUP";
constexpr char kTrailerTag[] = "VELDSETUPDATA";   // written with its zero: 14 bytes
constexpr size_t kTrailerTagSize = 14;
constexpr size_t kTrailerSize = 22;
constexpr size_t kDirectoryRecordSize = 64;
constexpr size_t kMaxPackagedName = 15;           // name length in a directory record
constexpr uint32_t kMaxDirectoryEntries = 65536;   // more is a damaged trailer
constexpr size_t kTextAreaSize = 4096;
constexpr size_t kMaxTextAreaText = 4094;
constexpr char kWebAddressMarker[] = "***VELDSETUP-WEBADDR***";
constexpr char kWebPathMarker[] = "***VELDSETUP-WEBPATH***";
constexpr size_t kMarkerLength = 23;

// ---- text building (writers) --------------------------------------------------
// A growing byte buffer on malloc: no exceptions. After a failed allocation every
// later append does nothing and failed() is true.
class TextBuffer {
 public:
  TextBuffer() = default;
  ~TextBuffer();
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  void append(const char* text);
  void append(const char* bytes, size_t length);
  void appendChar(char c);
  void appendUnsigned(uint32_t value);  // "%u"
  void appendSigned(int32_t value);     // "%d"
  void appendHex8(uint32_t value);      // "%8.8x"
  void appendTime(platform::FileTime t);  // "%8.8x,%8.8x", low half first
  void clear() { size_ = 0; failed_ = false; }

  const char* data() const { return data_ ? data_ : ""; }
  size_t size() const { return size_; }
  bool failed() const { return failed_; }

 private:
  bool reserve(size_t more);
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool failed_ = false;
};

// A piece of a line: a field's bytes, not zero-terminated.
struct Slice {
  const char* data;
  size_t size;
  bool equals(const char* text) const;
  // The leading decimal number (0 when none; stops at the first non-digit; wraps as
  // the installer's 32-bit arithmetic does).
  uint32_t toUnsigned() const;
  int32_t toSigned() const;  // an optional leading "-"
  uint32_t hexToUnsigned() const;
  // Copies into a zero-terminated buffer, cut to fit.
  void copyTo(char* out, size_t outSize) const;
};

// Splits a line at commas: every field ends at the next comma or at the end of the
// line; a trailing CR LF or LF is not part of the last field. An empty line has one
// empty field.
class FieldSplitter {
 public:
  FieldSplitter(const char* line, size_t length);
  bool next(Slice* field);  // false when no field is left

 private:
  const char* at_;
  const char* end_;
  bool done_ = false;
};

// Walks the lines of a text: each line without its line end (LF, with a CR before it).
class LineReader {
 public:
  LineReader(const char* text, size_t length) : at_(text), end_(text + length) {}
  bool next(Slice* line);

 private:
  const char* at_;
  const char* end_;
};

// ---- instinfo.txt --------------------------------------------------------------
struct Header {
  Slice product, version, company, installDirectory;
  uint32_t filelistSize = 0;
  platform::FileTime filelistTime = {0, 0};
  uint32_t excludedLanguages = 0;  // bit (row % 32) for each disabled language row
};
// "VELDSETUP,%s,%s,%s,%s,%u,%8.8x,%8.8x,%u,00000000,\r\n"
void writeHeader(TextBuffer& out, const char* product, const char* version, const char* company,
                 const char* installDirectory, uint32_t filelistSize, platform::FileTime filelistTime,
                 uint32_t excludedLanguages);
// Reads the first line. Returns 0, or the 1-based number of the first field that is
// missing or wrong, as the installer reports them: 1 no tag or a tag other than
// "VELDSETUP", 2 product, 3 version, 4 company, 5 installation directory, 6 size of
// filelist.zip. Fields 7 and later are optional (defaults 0).
int readHeader(const char* text, size_t length, Header* out);

// ---- filelist.txt ---------------------------------------------------------------
enum LineKind { kFeatureLine, kFileSetLine, kFileLine };
// By the first character: '#' a Feature, '$' an archive's file-set line, else a file.
LineKind lineKind(Slice line);

struct FeatureLine {
  uint32_t number;
  Slice name;
  Slice flags;           // as stored: "3", "2", "0" or empty
  int32_t parent;        // -1 for a top-level Feature
  uint32_t restartBits;  // bit 0 reboot if installed, bit 1 reboot if uninstalled
};
struct FileLine {
  uint32_t feature, archive, index;
  Slice destination, name;
  uint32_t size;
  platform::FileTime time;
  Slice condition;       // "[5][4]" or empty
  uint32_t deleteResources;
  Slice shortcutTitle, shortcutDir1, shortcutDir2;
  uint32_t shortcutMenu, shortcutDesktop, osMask, launch;
  Slice argument;
  uint32_t launchAtUninstall;
  Slice argumentAtUninstall;
};
struct FileSetLine {
  uint32_t feature, archive, size;
  platform::FileTime time;
};

void writeFeatureLine(TextBuffer& out, const FeatureLine& line);  // "#%u,%s,%s,%d,%u\r\n"
void writeFileLine(TextBuffer& out, const FileLine& line);        // 21 fields, ends with ",\r\n"
void writeFileSetLine(TextBuffer& out, const FileSetLine& line);  // "$%u,%u,%u,%8.8x,%8.8x\r\n"
// Each reads one line of its kind; false when a field is missing (the line is not used).
bool readFeatureLine(Slice line, FeatureLine* out);
bool readFileLine(Slice line, FileLine* out);
bool readFileSetLine(Slice line, FileSetLine* out);

// ---- installer image text areas -------------------------------------------------
// The installer image holds two areas of kTextAreaSize bytes in its initialized data,
// each starting out as its marker followed by zeros: the web address (host name of
// the HTTP server) and the web path (prefix of every object name on it). The builder
// finds a marker in the file and writes its text over the area.
enum TextArea { kWebAddressArea, kWebPathArea };

// Offset of the first occurrence of a 23-character marker in the image, or -1.
int64_t findTextArea(const uint8_t* image, size_t size, const char* marker);
// Writes text (cut to 4094 characters) and its zero over the marker's area; bytes after
// the zero keep their content. False, image unchanged, when the marker is not found.
bool fillTextArea(uint8_t* image, size_t size, const char* marker, const char* text);
// The zero-terminated text at an area's offset (at most 4095 bytes read, inside the image).
void readTextArea(const uint8_t* image, size_t size, size_t offset, char* out, size_t outSize);
// The text an area of kTextAreaSize bytes holds, as the installer reads it: the bytes up
// to the first zero, at most kTextAreaSize - 1 of them even when the area holds no
// zero; empty while the area still begins with its own marker (an image the builder
// has not written).
void readAreaText(TextArea which, const volatile char* area, char (&out)[kTextAreaSize]);
// The installer's side: the text of the running program's own area, as the builder
// left it. Only the installer links the areas themselves (installer_areas.cpp); the
// markers exist once in it, as the areas' initial bytes, so that the builder finds and
// writes the areas and no other copy. Safe from any thread.
void ownAreaText(TextArea which, char (&out)[kTextAreaSize]);

// ---- appended package ------------------------------------------------------------
struct DirectoryEntry {
  char name[kDirectoryRecordSize];
  uint32_t offset;
  uint32_t size;
};
// A record: "name,offset,size" and zeros. False when the name is empty, longer than
// 15 characters, or holds a comma.
bool writeDirectoryRecord(const char* name, uint32_t offset, uint32_t size, uint8_t (&record)[kDirectoryRecordSize]);
void writeTrailer(uint32_t directoryOffset, uint32_t count, uint8_t (&trailer)[kTrailerSize]);

// Reads the directory of a single-exe installer from its file. Returns the number of
// entries read (records with a missing field are skipped), 0 with *found false when the
// file has no trailer tag, or a negative PlatformError. A trailer whose offset or count
// points outside the file, or counts more than kMaxDirectoryEntries, gives kErrInvalid. The caller frees *entries with free().
int readPackageDirectory(platform::File* file, bool* found, DirectoryEntry** entries);
// The entry of a name, compared case-insensitively (ASCII), or nullptr.
const DirectoryEntry* findPackagedFile(const DirectoryEntry* entries, int count, const char* name);

}  // namespace package
