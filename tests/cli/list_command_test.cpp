/*
 * Runs listProject on project files under the source tree and checks both its return status and
 * the English text it fills: the demo's settings, languages, features and file sets, status 1 for
 * files that do not load as projects, and the warning for a nameless Feature. The helper list()
 * sets English, builds a full path from VELD_SOURCE_DIR and the relative name, and returns status
 * and text together, so each test only matches fragments of one listing.
 */
#include <gtest/gtest.h>

#include <string>

#include "builder/cli/list_command.h"
#include "platform/platform.h"
#include "strings/texts.h"

using namespace builder;

namespace {

// Pairs listProject's return value with the text it wrote, so a test can check both from one call.
struct Listing {
  int status;
  std::string text;
};

Listing list(const std::string& relative) {
  // Set before every listing, so the expected fragments below are English whatever language an
  // earlier call left.
  texts::setLanguage(texts::kEnglish);
  char path[platform::kMaxPath * 4];
  platform::fullPath((std::string(VELD_SOURCE_DIR) + "/" + relative).c_str(), path, sizeof path);
  Listing listing;
  listing.status = listProject(path, listing.text);
  return listing;
}

}  // namespace

TEST(ListCommand, PrintsSettingsFeaturesAndFileSetsOfTheDemo) {
  Listing l = list("examples/demo/demo.isf");
  ASSERT_EQ(0, l.status);
  for (const char* expected : {
           "Name of the product: Veld Demo\n",
           "Default installation directory: <ProgramFiles>\\Veld Demo\n",
           "Build: Build single exe and web installation\n",
           "Languages (8)\n  English/US=1\n  French=5\n",
           "Features (3)\n"
           "  0  parent -1  Program  [always installed]\n"
           "  1  parent  0            Documentation  [installed by default]\n"
           "  2  parent -1  Samples  [optional]\n",
           "Files (5)\n",
           "\\examples\\demo\\files\\docs\\fr\\manuel.txt (<InstallDir>\\doc)  {French}\n",
           "\\examples\\demo\\files\\samples\\*.txt (<InstallDir>\\samples)\n",
       })
    EXPECT_NE(std::string::npos, l.text.find(expected)) << expected << "\nin:\n" << l.text;
}

TEST(ListCommand, AProjectThatDoesNotLoadFails) {
  // A missing file and a file that is not a project both give status 1.
  EXPECT_EQ(1, list("examples/demo/no-such-project.isf").status);
  EXPECT_EQ(1, list("README.md").status);
}

// A Feature without a name ends the list; the listing says how many it leaves out.
TEST(ListCommand, SaysWhichFeaturesANamelessOneLeavesOut) {
  // Features (1) with a warning of 2 left out: Feature 0 is listed, and the nameless one at index
  // 1 and the Feature after it are dropped.
  Listing l = list("tests/cli/data/nameless.isf");
  ASSERT_EQ(0, l.status);
  EXPECT_NE(std::string::npos,
            l.text.find("Features (1)\n"
                        "  0  parent -1  First  [always installed]\n"
                        "Warning : a Feature without a name ends the list of Features: 2 Feature(s) from it on "
                        "are left out\n"))
      << l.text;
}
