// The installer image: its two text areas as the builder finds them in the shipped
// file, the texts read back from them after the build's own fill, and the size budget.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "package/package_format.h"
#include "programs_support.h"
#include "strings/installer_texts.h"

namespace programs_test {
namespace {

const std::string kVeldsetup = windowsPath(VELD_VELDSETUP_EXE);
const char kAddressMarker[] = "***VELDSETUP-WEBADDR***";
const char kPathMarker[] = "***VELDSETUP-WEBPATH***";
constexpr size_t kMarkerLength = 23;
constexpr size_t kAreaSize = 4096;

size_t countOf(const std::string& bytes, const char* marker) {
  size_t count = 0;
  for (size_t at = bytes.find(marker, 0, kMarkerLength); at != std::string::npos;
       at = bytes.find(marker, at + 1, kMarkerLength)) {
    ++count;
  }
  return count;
}

TEST(InstallerImage, HoldsEachMarkerOnceFollowedByZerosToTheEndOfItsArea) {
  std::string image;
  ASSERT_TRUE(readFile(kVeldsetup, &image));
  for (const char* marker : {kAddressMarker, kPathMarker}) {
    SCOPED_TRACE(marker);
    EXPECT_EQ(1u, countOf(image, marker));
    size_t at = image.find(marker, 0, kMarkerLength);
    ASSERT_NE(std::string::npos, at);
    ASSERT_LE(at + kAreaSize, image.size());
    EXPECT_EQ(std::string(kAreaSize - kMarkerLength, '\0'),
              image.substr(at + kMarkerLength, kAreaSize - kMarkerLength));
  }
}

// The design budget is 120 KB. The whole installer (options dialog, web download,
// install walk, final step, uninstall, language filter, unattended mode) does not fit
// it yet: until it is trimmed, this ceiling keeps it from growing further, and the
// test says how far it is from the budget.
constexpr size_t kDesignBudget = 122880;
constexpr size_t kCeilingUntilTrimmed = 139264;

TEST(InstallerImage, StaysUnderItsSizeCeiling) {
  std::string image;
  ASSERT_TRUE(readFile(kVeldsetup, &image));
  EXPECT_LT(image.size(), kCeilingUntilTrimmed) << "veldsetup.exe takes " << image.size() << " bytes, "
                                                << image.size() - kCeilingUntilTrimmed + 1
                                                << " more than its present ceiling allows";
  if (image.size() >= kDesignBudget)
    printf("veldsetup.exe takes %u bytes, %u over the 120 KB design budget\n", static_cast<unsigned>(image.size()),
           static_cast<unsigned>(image.size() - kDesignBudget + 1));
}

TEST(WebAreas, ReadBackWhatTheBuilderLeft) {
  const package::TextArea kWebAddress = package::kWebAddressArea;
  const package::TextArea kWebPath = package::kWebPathArea;
  const std::string longest(kAreaSize, 'x');
  struct Case {
    const char* name;
    package::TextArea which;
    std::string area;
    std::string expected;
  } cases[] = {
      {"unwritten address", kWebAddress, kAddressMarker, ""},
      {"unwritten path", kWebPath, kPathMarker, ""},
      {"short text over the marker", kWebAddress, std::string("example.com\0SETUP-WEBADDR***", 28),
       "example.com"},
      {"path over its marker", kWebPath, std::string("/pub/\0LDSETUP-WEBPATH***", 24), "/pub/"},
      {"empty text", kWebPath, std::string("\0**VELDSETUP-WEBPATH***", 23), ""},
      {"marker of the other area", kWebAddress, kPathMarker, kPathMarker},
      {"text that only begins like a marker", kWebPath, "***VELDSETUP-WEBPAT", "***VELDSETUP-WEBPAT"},
      {"no zero in the whole area", kWebPath, longest, longest.substr(0, kAreaSize - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string area = c.area;
    area.resize(kAreaSize, '\0');
    char out[package::kTextAreaSize];
    package::readAreaText(c.which, area.data(), out);
    EXPECT_EQ(c.expected, std::string(out));
  }
}

}  // namespace
}  // namespace programs_test
