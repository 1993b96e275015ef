// The diagnostic log: written only when the record switches it on, with the record
// field by field and the error text of a failing call.
#include <gtest/gtest.h>

#include <string.h>

#include "archive/common/message_display.h"
#include "archive/zip/zip_texts.h"
#include "zip_fixture.h"

using ziptest::ZipCall;

namespace {

std::string g_logPath;

// Places the log in the test's directory: the log's name is a text like any other.
int32_t ARCHIVE_CALLBACK logHere(uint32_t type, uint32_t, int32_t key, int32_t, char* text, const char*, void*) {
  if (type == archive::kMessageTextLookup && key == zipengine::kTextLogName) strcpy(text, g_logPath.c_str());
  return IDOK;
}

}  // namespace

TEST(ZipLog, ACallWithTheSwitchAppendsItsRecordAndError) {
  veld_test::TempDirectory dir;
  g_logPath = dir.path("ARCDIAG.LOG");
  std::string file = dir.path("a.txt");
  ASSERT_TRUE(veld_test::writeFile(file, "a"));

  ZipCall off(dir.path("out.zip"), {file});
  off.record.lpMessageDisplay = logHere;
  ASSERT_EQ(0, off.run());
  uint32_t attributes = 0;
  EXPECT_NE(0, platform::fileAttributes(g_logPath.c_str(), &attributes));

  ZipCall on(dir.path("out.zip"), {file}, ZIP_UPDATE);
  on.record.lpMessageDisplay = logHere;
  on.record.diagnosticLogFlag = 1;
  on.record.wZipSubOptions = 0x0800;
  ASSERT_EQ(0, on.run());
  ZipCall failing(dir.path("missing\\out.zip"), {file});
  failing.record.lpMessageDisplay = logHere;
  failing.record.diagnosticLogFlag = 1;
  failing.record.quietFlag = 1;
  ASSERT_EQ(ZIP_ERR_CREATE, failing.run());

  std::string log = veld_test::readFile(g_logPath);
  for (const std::string& expected : {
           std::string("--- Varnok ZIP Diagnostic Log [DLL/SLL] - Version: 5.00.03 - "),
           std::string("Function: 3 \r\n"),
           std::string("lpszZIPFile: "),
           "\r\n" + dir.path("out.zip") + "\r\n",
           "\r\n\"" + file + "\"\r\n",
           std::string("compFactor: 9 \r\n"),
           std::string("wZipSubOptions: 0800 \r\n"),
           std::string("diagnosticLogFlag: 1 \r\n"),
           std::string("lpszTempPath: 00000000"),
           std::string("\r\n???\r\n"),
           "Could not create output file (" + dir.path("missing\\out.zip") + ")\n",
       })
    EXPECT_NE(std::string::npos, log.find(expected)) << expected;
  // Two calls, two headers; the first call wrote nothing.
  size_t headers = 0;
  for (size_t at = log.find("--- Varnok"); at != std::string::npos; at = log.find("--- Varnok", at + 1)) ++headers;
  EXPECT_EQ(2u, headers);
}
