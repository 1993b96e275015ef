// The rules of the builder's window that hold in every state: what the File and Help
// menus and the editing controls offer, the smallest size, the minimised window,
// Upgrade, and the language filter with the disabled languages, down to the built
// header.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace builder_ui_test {
namespace {

TEST_F(BuilderWindowTest, MenusAndEditingControlsFollowTheProjectState) {
  auto builder = start();
  expectOffers(*builder, kNoProject);
  open(*builder);
  expectOffers(*builder, kProjectOpen);
  setWindowText(builder->control(IDC_PRODUCT_NAME), "Modified");
  expectOffers(*builder, kProjectOpen);
  builder->command(ID_FILE_SAVE);
  ASSERT_TRUE(waitFor([&] { return saved().find("Modified") != std::string::npos; }));
  expectOffers(*builder, kProjectOpen);
  ASSERT_TRUE(closedWithoutQuestion(*builder));
  expectOffers(*builder, kNoProject);
  builder->command(ID_FILE_NEW);
  ASSERT_TRUE(waitFor([&] { return windowText(builder->main()) == std::string(kClosedTitle) + " ( noname )"; }));
  expectOffers(*builder, kProjectOpen);
}

RECT placeIn(HWND window, HWND control) {
  RECT box;
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
  return box;
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(BuilderWindowTest, SmallestSizeAndTheMinimisedWindowLoseNothing) {
  auto builder = start();
  open(*builder);
  MINMAXINFO limits = {};
  SendMessageA(builder->main(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(100, limits.ptMinTrackSize.x);
  EXPECT_EQ(100, limits.ptMinTrackSize.y);

  setWindowText(builder->control(IDC_PRODUCT_NAME), "Kept while minimised");
  const std::string title = windowText(builder->main());
  RECT window;
  GetWindowRect(builder->main(), &window);
  const RECT files = placeIn(builder->main(), builder->control(IDC_FILES));
  const RECT build = placeIn(builder->main(), builder->control(IDC_BUILD));

  ShowWindowAsync(builder->main(), SW_MINIMIZE);
  ASSERT_TRUE(waitFor([&] { return IsIconic(builder->main()) != FALSE; }));
  // The minimised window paints the application icon: more than the one colour of an
  // empty background.
  const std::string picture = folder / "minimised.bmp";
  ASSERT_TRUE(builder->screenshot(picture));
  EXPECT_GT(colourCount(picture), 2u);

  ShowWindowAsync(builder->main(), SW_RESTORE);
  ASSERT_TRUE(waitFor([&] { return !IsIconic(builder->main()); }));
  RECT restored;
  GetWindowRect(builder->main(), &restored);
  EXPECT_TRUE(sameRect(window, restored));
  EXPECT_TRUE(sameRect(files, placeIn(builder->main(), builder->control(IDC_FILES))));
  EXPECT_TRUE(sameRect(build, placeIn(builder->main(), builder->control(IDC_BUILD))));
  EXPECT_EQ(title, windowText(builder->main()));
  EXPECT_EQ("Kept while minimised", windowText(builder->control(IDC_PRODUCT_NAME)));
  // Still modified: closing asks.
  EXPECT_TRUE(closeWithoutSaving(*builder));
}

TEST_F(BuilderWindowTest, UpgradeStartsTheInstallerBesideTheBuilderOrSaysItCannot) {
  auto builder = start();
  builder->command(ID_FILE_UPGRADE);
  HWND message = builder->waitForWindow("VeldSetup");
  ASSERT_TRUE(message);
  const std::string installer = folder / "veldsetup.exe";
  EXPECT_EQ("Can't start " + installer, windowText(GetDlgItem(message, 0xFFFF)));
  ASSERT_TRUE(BuilderProcess::answer(message, IDOK));

  ASSERT_TRUE(CopyFileA(windowsPath(VELD_STARTED_WITNESS_EXE).c_str(), installer.c_str(), FALSE));
  builder->command(ID_FILE_UPGRADE);
  std::string started;
  EXPECT_TRUE(waitFor([&] { return readFile(folder / "started.txt", &started) && started == "started"; }));
  EXPECT_FALSE(builder->findWindow("VeldSetup"));
  EXPECT_TRUE(builder->running());
}

// The header's field of the languages left out at install time.
std::string excludedLanguages(const std::string& header) {
  size_t field = 0;
  for (int comma = 0; comma < 8 && field != std::string::npos; ++comma) field = header.find(',', field + 1);
  if (field == std::string::npos) return "";
  return header.substr(field + 1, header.find(',', field + 1) - field - 1);
}

TEST_F(BuilderWindowTest, LanguageFilterChangesTheFileListAndDisabledLanguagesReachTheHeader) {
  auto builder = start();
  open(*builder);
  builder->clickTab(builder->control(IDC_TABS), 1);
  HWND languages = builder->control(IDC_LANGUAGES), features = builder->control(IDC_FEATURES),
       files = builder->control(IDC_FILES);
  builder->selectRow(features, 0, true);
  builder->selectRow(features, 1, true);
  const int unfiltered = builder->rowCount(files);
  auto listed = [&](const char* part) {
    for (int row = 0; row < builder->rowCount(files); ++row)
      if (builder->rowText(files, row).find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(listed("docs\\fr"));
  // French (row 1) chosen: its manual joins the list; chosen again, it goes.
  ASSERT_TRUE(builder->clickRowUntil(languages, 1, BuilderProcess::kLeft,
                                     [&] { return builder->rowCount(files) == unfiltered + 1; }));
  EXPECT_TRUE(listed("docs\\fr"));
  EXPECT_FALSE(listed("docs\\en"));
  EXPECT_EQ("Files (" + std::to_string(unfiltered + 1) + ")", builder->columnTitle(files));
  ASSERT_TRUE(builder->clickRowUntil(languages, 1, BuilderProcess::kLeft,
                                     [&] { return builder->rowCount(files) == unfiltered; }));
  EXPECT_FALSE(listed("docs\\fr"));

  // Spanish (row 2) and German (row 3) disabled; a click beside the rows acts on the
  // last row clicked, so German is disabled and enabled again, then disabled for good.
  for (int row : {2, 3}) {
    ASSERT_TRUE(builder->openAndCloseContextMenu(languages, row));
    builder->command(ID_LANGUAGE_TOGGLE);
    ASSERT_TRUE(waitFor([&] { return builder->rowCut(languages, row); }));
  }
  ASSERT_TRUE(builder->openAndCloseContextMenu(languages, -1));
  builder->command(ID_LANGUAGE_TOGGLE);
  ASSERT_TRUE(waitFor([&] { return !builder->rowCut(languages, 3); }));
  builder->command(ID_LANGUAGE_TOGGLE);
  ASSERT_TRUE(waitFor([&] { return builder->rowCut(languages, 3); }));
  EXPECT_TRUE(builder->rowCut(languages, 2));
  EXPECT_FALSE(builder->rowCut(languages, 1));
  // Neither the filter nor the disabled marks are edits: File > Close asks nothing.
  SendMessageA(builder->control(IDC_BUILD_WEB), BM_CLICK, 0, 0);
  builder->click(builder->control(IDC_BUILD));
  ASSERT_TRUE(waitFor([&] { return windowText(builder->control(IDC_MESSAGES)).find("Done : success.") != std::string::npos; },
                      60000));
  ASSERT_TRUE(waitFor([&] { return IsWindowEnabled(builder->control(IDC_BUILD)) != FALSE; }));
  std::string header;
  ASSERT_TRUE(readFile(folder / "demo\\output\\web\\instinfo.txt", &header));
  EXPECT_EQ(std::to_string((1 << 2) | (1 << 3)), excludedLanguages(header)) << header;
  EXPECT_TRUE(closedWithoutQuestion(*builder));
}

}  // namespace
}  // namespace builder_ui_test
