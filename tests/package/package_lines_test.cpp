/*
 * Checks the text lines of the package format: the header line, the three kinds of file list line
 * (a feature with #, a file set with $, a plain file), LineReader's split into lines, Slice's
 * number parsing, and the fixed text area after a marker in the installer image. Writers append
 * comma-separated fields and CRLF to a TextBuffer. Readers fill Slices, which are pointer and
 * length pairs into the text they were given, and str copies one into a string for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "package/package_format.h"

using namespace package;

namespace {

// The slice points into s, so s must outlive it.
Slice slice(const std::string& s) { return Slice{s.data(), s.size()}; }
std::string str(Slice s) { return std::string(s.data, s.size); }
// A time is written as two 8-digit hex fields, low word first, as the header's expected text
// shows.
const platform::FileTime kTime = {0x6e01c200, 0x01c5f3b0};

}  // namespace

TEST(Header, WritesTheLineAndReadsItBack) {
  TextBuffer out;
  // After the eight given values the writer adds one more field, 00000000, then a trailing comma
  // and CRLF.
  writeHeader(out, "Demo", "1.0", "Vendor", "<ProgramFiles>\\Demo", 3312, kTime, 2);
  EXPECT_EQ("VELDSETUP,Demo,1.0,Vendor,<ProgramFiles>\\Demo,3312,6e01c200,01c5f3b0,2,00000000,\r\n",
            std::string(out.data(), out.size()));
  Header h;
  ASSERT_EQ(0, readHeader(out.data(), out.size(), &h));
  EXPECT_EQ("Demo", str(h.product));
  EXPECT_EQ("<ProgramFiles>\\Demo", str(h.installDirectory));
  EXPECT_EQ(3312u, h.filelistSize);
  EXPECT_EQ(kTime.low, h.filelistTime.low);
  EXPECT_EQ(kTime.high, h.filelistTime.high);
  EXPECT_EQ(2u, h.excludedLanguages);
}

// readHeader returns the 1-based number of the first field it misses. A missing or wrong tag
// counts as field 1, so "VELDSETUP,a,b,c,d" (five fields) answers 6. Reading stops at the line
// break, and an absent field 9 (the excluded-language mask) reads as 0.
TEST(Header, ReportsTheFirstMissingFieldAsTheInstallerNumbersThem) {
  struct Case { const char* text; int result; uint32_t mask; } cases[] = {
      {"", 1, 0},
      {"VELDSETUPX,a,b,c,d,1", 1, 0},
      {"VELDSETUP", 2, 0},
      {"VELDSETUP,a", 3, 0},
      {"VELDSETUP,a,b", 4, 0},
      {"VELDSETUP,a,b,c", 5, 0},
      {"VELDSETUP,a,b,c,d", 6, 0},
      {"VELDSETUP,a,b,c,d,1", 0, 0},               // fields 7 on are optional
      {"VELDSETUP,a,b,c,d,1,0,0,5\r\nsecond line", 0, 5},
  };
  for (const Case& c : cases) {
    Header h;
    EXPECT_EQ(c.result, readHeader(c.text, strlen(c.text), &h)) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(c.mask, h.excludedLanguages) << c.text;
    }
  }
}

// The file line keeps every empty field between its commas, so its positions stay fixed for the
// reader.
TEST(FileList, WritesTheThreeKindsOfLineExactly) {
  const std::string main = "Main", flags = "3", dest = "<InstallDir>", name = "app.exe", title = "App", empty;
  TextBuffer out;
  writeFeatureLine(out, FeatureLine{0, slice(main), slice(flags), -1, 0});
  FileLine file = {};
  file.destination = slice(dest);
  file.name = slice(name);
  file.size = 7168;
  file.time = {0x5c2a4e00, 0x01c5f3a1};
  // Each text field gets a slice of a live empty string, so it is written as an empty field.
  file.condition = file.shortcutDir1 = file.shortcutDir2 = file.argument = file.argumentAtUninstall = slice(empty);
  file.shortcutTitle = slice(title);
  file.shortcutDesktop = 1;
  file.osMask = 1;
  writeFileLine(out, file);
  writeFileSetLine(out, FileSetLine{0, 0, 6011, {0x7d114200, 0x01c5f3b0}});
  EXPECT_EQ(
      "#0,Main,3,-1,0\r\n"
      "0,0,0,<InstallDir>,app.exe,7168,5c2a4e00,01c5f3a1,,0,App,,,0,1,1,0,,0,,\r\n"
      "$0,0,6011,7d114200,01c5f3b0\r\n",
      std::string(out.data(), out.size()));

  // Read back line by line, each by its kind.
  LineReader lines(out.data(), out.size());
  // Each line comes back without its line break and is read by the reader for its kind.
  Slice line;
  ASSERT_TRUE(lines.next(&line));
  FeatureLine f;
  ASSERT_TRUE(readFeatureLine(line, &f));
  EXPECT_EQ(-1, f.parent);
  EXPECT_EQ("Main", str(f.name));
  ASSERT_TRUE(lines.next(&line));
  FileLine fl;
  ASSERT_TRUE(readFileLine(line, &fl));
  EXPECT_EQ("app.exe", str(fl.name));
  EXPECT_EQ(7168u, fl.size);
  EXPECT_EQ(0x01c5f3a1u, fl.time.high);
  EXPECT_EQ("App", str(fl.shortcutTitle));
  EXPECT_EQ(1u, fl.shortcutDesktop);
  EXPECT_EQ("", str(fl.argumentAtUninstall));
  ASSERT_TRUE(lines.next(&line));
  FileSetLine s;
  ASSERT_TRUE(readFileSetLine(line, &s));
  EXPECT_EQ(6011u, s.size);
  // After the last line next answers false.
  EXPECT_FALSE(lines.next(&line));
}

// lineKind looks only at the first character, so a lone "#" is still a feature line. Each reader
// refuses a line of another kind, and a line of its own kind that is one field short. A file line
// needs 20 fields, although the writer puts out 21.
TEST(FileList, ReadersRefuseShortOrForeignLines) {
  struct Case { std::string line; LineKind kind; bool feature, file, fileSet; } cases[] = {
      {"#1,Docs,2,0,0", kFeatureLine, true, false, false},
      {"#1,Docs,2,0", kFeatureLine, false, false, false},             // a field missing
      {"#", kFeatureLine, false, false, false},
      {"$1,0,1733,7d2e6100,01c5f3b0", kFileSetLine, false, false, true},
      {"$1,0,1733,7d2e6100", kFileSetLine, false, false, false},
      {"$", kFileSetLine, false, false, false},
      {"1,0,0,d,n,1,0,0,,0,,,,0,0,1,0,,0,", kFileLine, false, true, false},  // 20 fields are enough
      {"1,0,0,d,n,1,0,0,,0,,,,0,0,1,0,,0", kFileLine, false, false, false},
      {"", kFileLine, false, false, false},
  };
  for (const Case& c : cases) {
    FeatureLine f;
    FileLine fl;
    FileSetLine s;
    EXPECT_EQ(c.kind, lineKind(slice(c.line))) << c.line;
    EXPECT_EQ(c.feature, readFeatureLine(slice(c.line), &f)) << c.line;
    EXPECT_EQ(c.file, readFileLine(slice(c.line), &fl)) << c.line;
    EXPECT_EQ(c.fileSet, readFileSetLine(slice(c.line), &s)) << c.line;
  }
}

// The first line has no length limit: 100 KiB of x plus ",2," is 102403 bytes. A line that ends in
// a bare LF is still split off. toSigned stops at the first non-digit, and hexToUnsigned takes
// upper-case digits.
TEST(FileList, LongLinesAndOddBytesAreJustText) {
  std::string line(100 * 1024, 'x');
  line += ",2,\r\n#0,F,3,-1,0\n";
  LineReader lines(line.data(), line.size());
  Slice first, second;
  ASSERT_TRUE(lines.next(&first));
  EXPECT_EQ(100u * 1024 + 3, first.size);
  ASSERT_TRUE(lines.next(&second));
  EXPECT_EQ(kFeatureLine, lineKind(second));
  FileLine fl;
  EXPECT_FALSE(readFileLine(first, &fl));
  EXPECT_EQ(4294967295u, slice("4294967295").toUnsigned());
  EXPECT_EQ(-17, slice("-17x").toSigned());
  EXPECT_EQ(0xabcdef01u, slice("ABCDEF01").hexToUnsigned());
}

// findTextArea answers the marker's offset, here 100, or -1 when the marker is absent, and filling
// an absent marker fails. A 5000-character text is cut to 4094 characters with a zero after it,
// and filling overwrites the marker.
TEST(TextArea, FillsFromTheMarkerAndCutsAt4094) {
  std::string image = std::string(100, 'a') + kWebPathMarker + std::string(4096 - kMarkerLength, '\0') + "tail";
  std::vector<uint8_t> bytes(image.begin(), image.end());
  EXPECT_EQ(100, findTextArea(bytes.data(), bytes.size(), kWebPathMarker));
  EXPECT_EQ(-1, findTextArea(bytes.data(), bytes.size(), kWebAddressMarker));
  EXPECT_FALSE(fillTextArea(bytes.data(), bytes.size(), kWebAddressMarker, "x"));

  const std::string longPath(5000, 'p');
  ASSERT_TRUE(fillTextArea(bytes.data(), bytes.size(), kWebPathMarker, longPath.c_str()));
  char text[kTextAreaSize];
  readTextArea(bytes.data(), bytes.size(), 100, text, sizeof text);
  EXPECT_EQ(std::string(4094, 'p'), text);
  EXPECT_EQ(0, bytes[100 + 4094]);
  EXPECT_EQ('\0', bytes[100 + 4095]);  // the rest of the area keeps its bytes

  bytes.assign(image.begin(), image.end());
  ASSERT_TRUE(fillTextArea(bytes.data(), bytes.size(), kWebPathMarker, "/pub/"));
  readTextArea(bytes.data(), bytes.size(), 100, text, sizeof text);
  EXPECT_STREQ("/pub/", text);
  EXPECT_EQ(-1, findTextArea(bytes.data(), bytes.size(), kWebPathMarker));  // filled once
}
