/*
 * Builds on BuilderWindowTest. addLargeFileSet writes a folder of data files and adds them to the
 * first Feature through the File(s) dialog. expectOffers checks the controls and the File and Help
 * menus for one window state.
 */
#include "window_fixture.h"

namespace builder_ui_test {

void BuilderWindowTest::addLargeFileSet(BuilderProcess& builder) {
  const std::string big = folder / "big";
  CreateDirectoryA(big.c_str(), nullptr);
  // 600 files of 64 KiB each, 37.5 MiB in total. They are filled from a fixed-seed linear
  // congruential sequence, so every run writes the same bytes.
  std::string data(64 * 1024, '\0');
  unsigned seed = 12345;
  for (int file = 0; file < 600; ++file) {
    for (char& byte : data) byte = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
    ASSERT_TRUE(writeFile(big + "\\data" + std::to_string(file) + ".bin", data));
  }
  builder.command(ID_FILE_NEW_FILES);
  HWND files = builder.waitForWindow("File(s)");
  ASSERT_TRUE(files);
  setWindowText(GetDlgItem(files, IDC_FS_PATH), big + "\\*.bin");
  // BM_CLICK is sent rather than posted, so the button has been handled before the feature row is
  // selected.
  SendMessageA(GetDlgItem(files, IDC_FS_GROUP), BM_CLICK, 0, 0);
  builder.selectRow(GetDlgItem(files, IDC_FS_FEATURES), 0, true);
  ASSERT_TRUE(BuilderProcess::answer(files, IDOK));
}

void BuilderWindowTest::expectOffers(const BuilderProcess& builder, State state) {
  SCOPED_TRACE(state == kNoProject ? "no project" : state == kProjectOpen ? "project open" : "building");
  const bool open = state == kProjectOpen;
  // The arrows follow the feature selection as well: they are checked where it is known.
  for (int id : {IDC_LANGUAGES, IDC_FEATURES, IDC_FILES, IDC_PRODUCT_NAME, IDC_COMPANY, IDC_VERSION,
                 IDC_INSTALL_PATH, IDC_SETUP_FILE, IDC_WEB_FILES, IDC_WEB_SITE, IDC_WEB_PATH, IDC_BUILD,
                 IDC_MESSAGES, IDC_BUILD_BOTH, IDC_BUILD_EXE, IDC_BUILD_WEB}) {
    EXPECT_EQ(open, IsWindowEnabled(builder.control(id)) != FALSE) << "control " << id;
  }
  EXPECT_EQ(state == kBuilding, IsWindowEnabled(builder.control(IDC_STOP)) != FALSE);
  if (!open) {
    EXPECT_FALSE(IsWindowEnabled(builder.control(IDC_MOVE_UP)));
    EXPECT_FALSE(IsWindowEnabled(builder.control(IDC_MOVE_DOWN)));
  }

  // File: New, Open, Save, Save as, Close, Upgrade, Quit; Help: Help.
  const std::vector<bool> file = {state == kNoProject, state == kNoProject, open, open, open, true,
                                  state != kBuilding};
  EXPECT_EQ(file, builder.menuOffers('f', folder / "file-menu.bmp"));
  EXPECT_EQ(std::vector<bool>{true}, builder.menuOffers('h', folder / "help-menu.bmp"));
}

}  // namespace builder_ui_test
