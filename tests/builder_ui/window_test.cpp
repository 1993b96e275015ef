// The builder's window, driven from outside like a user would: open the demo, edit,
// save, close, build, resize; checked through the window's texts and the files left.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>

#include "resource.h"
#include "window_fixture.h"

namespace builder_ui_test {
namespace {

TEST_F(BuilderWindowTest, StartsWithoutProjectAndEveryEditingControlDisabled) {
  auto builder = start();
  EXPECT_EQ(kClosedTitle, windowText(builder->main()));
  // SCOPED_TRACE tags each failure with the id of the control that was still enabled.
  for (int id : {IDC_PRODUCT_NAME, IDC_COMPANY, IDC_FEATURES, IDC_FILES, IDC_LANGUAGES, IDC_BUILD, IDC_STOP,
                 IDC_BUILD_BOTH, IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_WEB_FILES}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(IsWindowEnabled(builder->control(id)));
  }
  // The language list is filled even with no project open, and each column title carries its row
  // count: eight rows give "Languages (8)", and an empty feature list gives "Features (0)".
  HWND languages = builder->control(IDC_LANGUAGES);
  EXPECT_EQ(8, builder->rowCount(languages));
  EXPECT_EQ("Languages (8)", builder->columnTitle(languages));
  EXPECT_EQ("English/US", builder->rowText(languages, 0));
  EXPECT_EQ("Japanese", builder->rowText(languages, 7));
  EXPECT_EQ("Features (0)", builder->columnTitle(builder->control(IDC_FEATURES)));
}

TEST_F(BuilderWindowTest, EditsOfProductAndFeatureAreSavedAndComeBackOnOpen) {
  auto builder = start();
  open(*builder);
  HWND features = builder->control(IDC_FEATURES);
  EXPECT_EQ("Veld Demo", windowText(builder->control(IDC_PRODUCT_NAME)));
  EXPECT_TRUE(IsWindowEnabled(builder->control(IDC_BUILD)));
  const int featureCount = builder->rowCount(features);
  ASSERT_GE(featureCount, 3);
  EXPECT_EQ("Features (" + std::to_string(featureCount) + ")", builder->columnTitle(features));
  EXPECT_EQ("Program", builder->rowText(features, 0));
  // A sub-feature is shown by indenting its name with spaces; Documentation sits under Program.
  EXPECT_EQ("          Documentation", builder->rowText(features, 1));

  // The file list shows the FileSets of the selected Features; the arrows need exactly one.
  builder->selectRow(features, 0, true);
  HWND files = builder->control(IDC_FILES);
  EXPECT_EQ("Files (2)", builder->columnTitle(files));
  // Row 0 is the first row, so only the down arrow is offered.
  EXPECT_FALSE(IsWindowEnabled(builder->control(IDC_MOVE_UP)));
  EXPECT_TRUE(IsWindowEnabled(builder->control(IDC_MOVE_DOWN)));
  builder->selectRow(features, 2, true);
  // Once row 2 is selected as well, the down arrow goes off too.
  EXPECT_FALSE(IsWindowEnabled(builder->control(IDC_MOVE_DOWN)));

  setWindowText(builder->control(IDC_PRODUCT_NAME), "Edited Product");
  // clickRowUntil keeps double-clicking row 0 until a window titled Feature exists.
  ASSERT_TRUE(builder->clickRowUntil(features, 0, BuilderProcess::kDouble,
                                     [&] { return builder->findWindow("Feature") != nullptr; }));
  HWND feature = builder->waitForWindow("Feature");
  ASSERT_TRUE(feature);
  EXPECT_EQ("Program", windowText(GetDlgItem(feature, IDC_FEATURE_NAME)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(feature, IDC_FEATURE_PARENT)));
  setWindowText(GetDlgItem(feature, IDC_FEATURE_NAME), "Main program");
  ASSERT_TRUE(BuilderProcess::answer(feature, IDOK));
  // OK writes the new name back into the list row at once, before any save.
  EXPECT_EQ("Main program", builder->rowText(features, 0));

  builder->command(ID_FILE_SAVE);
  ASSERT_TRUE(waitFor([&] { return saved().find("Edited Product") != std::string::npos; }));
  // Feature names are stored as name="..." attributes, so this exact text proves the rename
  // reached the file.
  EXPECT_NE(std::string::npos, saved().find("name=\"Main program\""));
  EXPECT_TRUE(closedWithoutQuestion(*builder));
  // Closing empties the controls and brings the feature count back to zero.
  EXPECT_EQ("", windowText(builder->control(IDC_PRODUCT_NAME)));
  EXPECT_EQ("Features (0)", builder->columnTitle(features));

  open(*builder);
  // The reopened project shows both edits, so they were read back from the saved file.
  EXPECT_EQ("Edited Product", windowText(builder->control(IDC_PRODUCT_NAME)));
  EXPECT_EQ("Main program", builder->rowText(features, 0));
}

TEST_F(BuilderWindowTest, CompanyNameAloneDoesNotMarkTheProjectModified) {
  auto builder = start();
  open(*builder);
  // The company field does not mark the project modified: closing asks nothing and the file on
  // disk still equals original.
  setWindowText(builder->control(IDC_COMPANY), "Another company");
  EXPECT_TRUE(closedWithoutQuestion(*builder));
  EXPECT_EQ(original, saved());
  // The version does.
  open(*builder);
  // The version field does mark it, so closing asks; No then discards the edit.
  setWindowText(builder->control(IDC_VERSION), "2.0");
  builder->command(ID_FILE_CLOSE);
  EXPECT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDNO));
}

TEST_F(BuilderWindowTest, CloseWithUnsavedChangesCancelKeepsYesSavesNoDiscards) {
  auto builder = start();
  open(*builder);
  const std::string openTitle = windowText(builder->main());
  setWindowText(builder->control(IDC_PRODUCT_NAME), "First edit");

  builder->command(ID_FILE_CLOSE);
  HWND question = builder->waitForWindow("VeldSetup");
  ASSERT_TRUE(question);
  // Cancel keeps the project open with the edit in place and writes nothing.
  ASSERT_TRUE(BuilderProcess::answer(question, IDCANCEL));
  EXPECT_EQ(openTitle, windowText(builder->main()));
  EXPECT_EQ("First edit", windowText(builder->control(IDC_PRODUCT_NAME)));
  EXPECT_EQ(original, saved());

  builder->command(ID_FILE_CLOSE);
  // Yes writes the file before anything else happens to the project.
  ASSERT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDYES));
  ASSERT_TRUE(waitFor([&] { return saved().find("First edit") != std::string::npos; }));
  EXPECT_EQ(openTitle, windowText(builder->main()));  // saved, still open

  setWindowText(builder->control(IDC_PRODUCT_NAME), "Second edit");
  builder->command(ID_FILE_CLOSE);
  // No closes without writing: the title goes back to kClosedTitle and the second edit never
  // reaches the file.
  ASSERT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDNO));
  EXPECT_TRUE(waitFor([&] { return windowText(builder->main()) == kClosedTitle; }));
  EXPECT_EQ(std::string::npos, saved().find("Second edit"));
}

TEST_F(BuilderWindowTest, QuitAsksFirstCancelStaysYesSavesAndEnds) {
  auto builder = start();
  open(*builder);
  // An edit of the web site field marks the project modified, so quitting asks.
  setWindowText(builder->control(IDC_WEB_SITE), "www.example.org");
  builder->command(ID_FILE_QUIT);
  ASSERT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDCANCEL));
  EXPECT_TRUE(builder->running());
  // A WM_CLOSE leads to the same question as File > Quit.
  PostMessageA(builder->main(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDYES));
  // Yes saves and then ends the process; the saved text is checked only after the exit.
  EXPECT_TRUE(builder->waitForExit());
  EXPECT_NE(std::string::npos, saved().find("www.example.org"));
}

TEST_F(BuilderWindowTest, FeatureAndFileDialogsGuardOkAndCancelChangesNothing) {
  auto builder = start();
  open(*builder);
  HWND features = builder->control(IDC_FEATURES);
  const int featureCount = builder->rowCount(features);

  builder->command(ID_FEATURE_NEW);
  HWND feature = builder->waitForWindow("Feature");
  ASSERT_TRUE(feature);
  // A new feature starts with OK off until a name is typed, and with the by-default box checked.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(feature, IDOK)));
  EXPECT_TRUE(IsDlgButtonChecked(feature, IDC_FEATURE_BY_DEFAULT));
  setWindowText(GetDlgItem(feature, IDC_FEATURE_NAME), "Extras");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(feature, IDOK)));
  SendMessageA(GetDlgItem(feature, IDC_FEATURE_ALWAYS), BM_CLICK, 0, 0);
  // Checking "always" turns the by-default box off.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(feature, IDC_FEATURE_BY_DEFAULT)));
  ASSERT_TRUE(BuilderProcess::answer(feature, IDCANCEL));
  // Cancel adds no row.
  EXPECT_EQ(featureCount, builder->rowCount(features));

  builder->command(ID_FILE_NEW_FILES);
  HWND files = builder->waitForWindow("File(s)");
  ASSERT_TRUE(files);
  auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(files, id)) != FALSE; };
  // An empty path leaves OK off.
  EXPECT_FALSE(enabled(IDOK));
  setWindowText(GetDlgItem(files, IDC_FS_PATH), "C:\\data\\*.txt");
  // "Any" checks and disables every other system.
  EXPECT_TRUE(IsDlgButtonChecked(files, IDC_FS_OS_95) && !enabled(IDC_FS_OS_95) && !enabled(IDC_FS_OS_9X));
  builder->selectRow(GetDlgItem(files, IDC_FS_FEATURES), 2, true);
  EXPECT_FALSE(enabled(IDOK));  // a wildcard, but not a group
  SendMessageA(GetDlgItem(files, IDC_FS_GROUP), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsDlgButtonChecked(files, IDC_FS_GROUP));
  // With Group ticked the wildcard path is accepted; the recursive box comes on and the title box
  // goes off.
  EXPECT_TRUE(enabled(IDOK));
  EXPECT_TRUE(enabled(IDC_FS_RECURSIVE));
  EXPECT_FALSE(enabled(IDC_FS_TITLE));
  SendMessageA(GetDlgItem(files, IDC_FS_GROUP), BM_CLICK, 0, 0);
  setWindowText(GetDlgItem(files, IDC_FS_PATH), "C:\\da*ta\\file.txt");  // wildcard in the folder only
  EXPECT_TRUE(enabled(IDOK));
  // The desktop shortcut box waits for a title: off while the title is empty, on once "Read me" is
  // typed, while the first menu folder box stays off.
  EXPECT_FALSE(enabled(IDC_FS_DESKTOP));
  setWindowText(GetDlgItem(files, IDC_FS_TITLE), "Read me");
  EXPECT_TRUE(enabled(IDC_FS_DESKTOP));
  EXPECT_FALSE(enabled(IDC_FS_MENU_DIR1));
  SendMessageA(GetDlgItem(files, IDC_FS_OS_ANY), BM_CLICK, 0, 0);
  // Clearing it frees the two families; their members follow the (still checked) family boxes.
  EXPECT_TRUE(enabled(IDC_FS_OS_9X) && enabled(IDC_FS_OS_NT) && !enabled(IDC_FS_OS_95));
  // Clicking the 9x family box clears it, which frees its member 95, while NT4 stays off under the
  // still checked NT box.
  SendMessageA(GetDlgItem(files, IDC_FS_OS_9X), BM_CLICK, 0, 0);
  EXPECT_TRUE(enabled(IDC_FS_OS_95) && !enabled(IDC_FS_OS_NT4));
  ASSERT_TRUE(BuilderProcess::answer(files, IDCANCEL));
  // Nothing was kept from either dialog, so closing asks no question.
  EXPECT_TRUE(closedWithoutQuestion(*builder));
}

TEST_F(BuilderWindowTest, NewFeatureFileSetAndDeleteReachTheDocument) {
  auto builder = start();
  open(*builder);
  HWND features = builder->control(IDC_FEATURES);
  const int featureCount = builder->rowCount(features);

  builder->command(ID_FEATURE_NEW);
  HWND feature = builder->waitForWindow("Feature");
  ASSERT_TRUE(feature);
  setWindowText(GetDlgItem(feature, IDC_FEATURE_NAME), "Extras");
  ASSERT_TRUE(BuilderProcess::answer(feature, IDOK));
  // The new feature is appended after the existing ones, so with N features it lands at row N.
  ASSERT_EQ(featureCount + 1, builder->rowCount(features));
  EXPECT_EQ("Extras", builder->rowText(features, featureCount));

  builder->command(ID_FILE_NEW_FILES);
  HWND files = builder->waitForWindow("File(s)");
  ASSERT_TRUE(files);
  // An absolute path under the test folder; it is found in the saved file below through
  // name="demo.txt".
  setWindowText(GetDlgItem(files, IDC_FS_PATH), folder / "demo\\files\\program\\demo.txt");
  // The file set is attached to the new feature, the last row of the dialog's feature list.
  builder->selectRow(GetDlgItem(files, IDC_FS_FEATURES), featureCount, true);
  ASSERT_TRUE(BuilderProcess::answer(files, IDOK));
  builder->selectRow(features, featureCount, true);
  EXPECT_EQ("Files (1)", builder->columnTitle(builder->control(IDC_FILES)));

  // Deleting "Program" takes its sub-feature along.
  ASSERT_TRUE(builder->openAndCloseContextMenu(features, 0));
  builder->command(ID_FEATURE_DELETE);
  ASSERT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDYES));
  // One row fewer overall: featureCount + 1 rows after the addition, minus Program and its
  // sub-feature Documentation, leaves featureCount - 1.
  EXPECT_EQ(featureCount - 1, builder->rowCount(features));
  EXPECT_NE("Program", builder->rowText(features, 0));

  builder->command(ID_FILE_SAVE);
  ASSERT_TRUE(waitFor([&] { return saved().find("Extras") != std::string::npos; }));
  const std::string text = saved();
  // The save shows the deletion: neither removed feature's text is left, while the new file set's
  // file is.
  EXPECT_EQ(std::string::npos, text.find("name=\"Program\""));
  EXPECT_EQ(std::string::npos, text.find("Documentation"));
  EXPECT_NE(std::string::npos, text.find("name=\"demo.txt\""));
}

TEST_F(BuilderWindowTest, NewProjectSavesThroughSaveAsAndArrowsMoveFeatures) {
  auto builder = start();
  builder->command(ID_FILE_NEW);
  // A new project has no file name yet, shown as "( noname )" in the title.
  ASSERT_TRUE(waitFor([&] { return windowText(builder->main()) == std::string(kClosedTitle) + " ( noname )"; }));
  builder->command(ID_FILE_SAVE);
  const std::string created = folder / "created.isf";
  // Save on an unnamed project opens the Save As file dialog, which chooseFile answers with the
  // path.
  ASSERT_TRUE(builder->chooseFile("Save VeldSetup file", created));
  // After saving, the title carries the chosen path in place of noname.
  ASSERT_TRUE(waitFor([&] { return windowText(builder->main()) == std::string(kClosedTitle) + " " + created; }));
  std::string text;
  // The new, empty project is written out with at least its cs-general text.
  EXPECT_TRUE(readFile(created, &text) && text.find("cs-general") != std::string::npos);
  EXPECT_TRUE(closedWithoutQuestion(*builder));

  open(*builder);
  HWND features = builder->control(IDC_FEATURES);
  builder->selectRow(features, 2, true);  // "Samples", after "Program" and its sub-feature
  ASSERT_TRUE(IsWindowEnabled(builder->control(IDC_MOVE_UP)));
  // Samples moves above Program together with Program's sub-feature, so Samples lands at row 0,
  // Program at row 1, and the moved row stays selected.
  SendMessageA(builder->control(IDC_MOVE_UP), BM_CLICK, 0, 0);
  EXPECT_EQ("Samples", builder->rowText(features, 0));
  EXPECT_EQ("Program", builder->rowText(features, 1));
  EXPECT_TRUE(builder->rowSelected(features, 0));
  // At row 0 there is nowhere left to move up.
  EXPECT_FALSE(IsWindowEnabled(builder->control(IDC_MOVE_UP)));
  builder->command(ID_FILE_CLOSE);
  // The reorder counts as an edit, so closing asks; No leaves the demo unchanged on disk.
  EXPECT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDNO));
}

TEST_F(BuilderWindowTest, HelpWithoutTheManualSaysSo) {
  auto builder = start();
  builder->command(ID_HELP_HELP);
  HWND message = builder->waitForWindow("VeldSetup");
  ASSERT_TRUE(message);
  EXPECT_NE(std::string::npos, windowText(GetDlgItem(message, 0xFFFF)).find("Can't open VELDSETUP.PDF"));
  EXPECT_TRUE(BuilderProcess::answer(message, IDOK));
  // The missing manual gives a message box, after which the builder keeps running.
  EXPECT_TRUE(builder->running());
}

TEST_F(BuilderWindowTest, ResizingKeepsBuildAndStopInPlaceAndStretchesTheLists) {
  auto builder = start();
  // Each rectangle is mapped from the screen into the main window's client coordinates, so only
  // resizing, not moving, can change it.
  auto place = [&](int id) {
    RECT box;
    GetWindowRect(builder->control(id), &box);
    MapWindowPoints(nullptr, builder->main(), reinterpret_cast<POINT*>(&box), 2);
    return box;
  };
  const RECT build = place(IDC_BUILD), stop = place(IDC_STOP), files = place(IDC_FILES), up = place(IDC_MOVE_UP),
             messages = place(IDC_MESSAGES);
  RECT window;
  GetWindowRect(builder->main(), &window);
  // The window grows by 120 in width and 80 in height, keeping its position and z-order.
  SetWindowPos(builder->main(), nullptr, 0, 0, window.right - window.left + 120, window.bottom - window.top + 80,
               SWP_NOMOVE | SWP_NOZORDER);
  const RECT build2 = place(IDC_BUILD), stop2 = place(IDC_STOP), files2 = place(IDC_FILES), up2 = place(IDC_MOVE_UP),
             messages2 = place(IDC_MESSAGES);
  // Build and Stop keep their exact place, compared as whole RECTs.
  EXPECT_EQ(0, std::memcmp(&build, &build2, sizeof build));
  EXPECT_EQ(0, std::memcmp(&stop, &stop2, sizeof stop));
  // The file list takes the whole growth: right edge +120, bottom +80, left edge unchanged.
  EXPECT_EQ(files.right + 120, files2.right);
  EXPECT_EQ(files.bottom + 80, files2.bottom);
  EXPECT_EQ(files.left, files2.left);
  // The move arrows follow the bottom edge down by 80 and keep their left edge.
  EXPECT_EQ(up.top + 80, up2.top);
  EXPECT_EQ(up.left, up2.left);
  // The message box stretches only in width; its bottom stays where it was.
  EXPECT_EQ(messages.right + 120, messages2.right);
  EXPECT_EQ(messages.bottom, messages2.bottom);

  // Pictures of the larger and of a smaller window, for a person to look at.
  const std::string base = std::string(VELD_SCREENSHOT_DIR) + "\\builder-english-resized";
  // Each size is taken from the first rectangle, not from the last one: +120 by +60, then -160 by
  // -80.
  for (int grow : {120, -160}) {
    SetWindowPos(builder->main(), nullptr, 0, 0, window.right - window.left + grow, window.bottom - window.top + grow / 2,
                 SWP_NOMOVE | SWP_NOZORDER);
    // Only pages 1 and 2 are pictured at each size.
    for (int page = 1; page < 3; ++page) {
      builder->clickTab(builder->control(IDC_TABS), page);
      EXPECT_TRUE(builder->screenshot(base + (grow > 0 ? "-larger" : "-smaller") + "-page" + std::to_string(page) + ".bmp"));
    }
  }
}

// filelist.txt with the archives' times masked (each build writes its archives anew).
std::string maskedFileList(const std::string& folder) {
  std::string text;
  readFile(folder + "\\filelist.txt", &text);
  // Only lines starting with $ and three decimal fields change: the next two 8-digit hex fields
  // become TIME, so "$3,120,4,0001abcd,00ff1234" becomes "$3,120,4,TIME,TIME".
  return std::regex_replace(text, std::regex("^(\\$[0-9]+,[0-9]+,[0-9]+),[0-9a-f]{8},[0-9a-f]{8}",
                                             std::regex::multiline), "$1,TIME,TIME");
}

TEST_F(BuilderWindowTest, BuildFromTheWindowMakesTheSamePackageAsTheCommandLine) {
  // The command line builds its own copy of the demo under cli, so the two builds write to
  // separate output folders.
  ASSERT_TRUE(copyTree(windowsPath(VELD_DEMO_DIR), folder / "cli"));
  auto builder = start();
  // The command line, from the same folder.
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION cli = {};
  // CreateProcessA takes a writable command-line buffer, hence the mutable string and
  // &commandLine[0].
  std::string commandLine = "\"" + (folder / "veldbuild.exe") + "\" build \"" + (folder / "cli\\demo.isf") + "\"";
  ASSERT_TRUE(CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             folder.path().c_str(), &startup, &cli));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(cli.hProcess, 60000));
  // code starts at 1, so a failed GetExitCodeProcess still fails the check below.
  DWORD code = 1;
  GetExitCodeProcess(cli.hProcess, &code);
  CloseHandle(cli.hThread);
  CloseHandle(cli.hProcess);
  ASSERT_EQ(0u, code);

  open(*builder);
  builder->click(builder->control(IDC_BUILD));
  // A fast build may be over before the "Building..." title is seen; "Done" already in the
  // messages covers that case.
  ASSERT_TRUE(waitFor([&] { return windowText(builder->main()) == "Building..."; }, 5000) ||
              windowText(builder->control(IDC_MESSAGES)).find("Done") != std::string::npos);
  // Build is enabled again once the build has ended, and by then Stop must be off.
  ASSERT_TRUE(waitFor([&] { return IsWindowEnabled(builder->control(IDC_BUILD)) != FALSE; }, 60000));
  EXPECT_FALSE(IsWindowEnabled(builder->control(IDC_STOP)));
  EXPECT_NE(std::string::npos, windowText(builder->control(IDC_MESSAGES)).find("Done : success."));
  // Afterwards the title shows the project path again in place of "Building...".
  EXPECT_EQ(std::string(kClosedTitle) + " " + project, windowText(builder->main()));

  const std::string windowOutput = folder / "demo\\output\\web", cliOutput = folder / "cli\\output\\web";
  // Both output folders must hold the same, non-empty set of names and the same file list once the
  // archive times are masked.
  EXPECT_EQ(fileNames(cliOutput), fileNames(windowOutput));
  EXPECT_FALSE(fileNames(windowOutput).empty());
  EXPECT_EQ(maskedFileList(cliOutput), maskedFileList(windowOutput));
  EXPECT_EQ(fileNames(folder / "cli\\output"), fileNames(folder / "demo\\output"));
}

TEST_F(BuilderWindowTest, DuringABuildClosingIsRefusedAndStopEndsIt) {
  auto builder = start();
  open(*builder);
  // The large file set makes the build last long enough to try closing while it runs.
  addLargeFileSet(*builder);

  builder->click(builder->control(IDC_BUILD));
  ASSERT_TRUE(waitFor([&] { return windowText(builder->main()) == "Building..."; }, 10000));
  EXPECT_TRUE(IsWindowEnabled(builder->control(IDC_STOP)));
  EXPECT_FALSE(IsWindowEnabled(builder->control(IDC_PRODUCT_NAME)));
  expectOffers(*builder, kBuilding);
  // Posted, not sent, so the test does not block on the window; the 300 ms pause gives it time to
  // act on the close before the checks.
  PostMessageA(builder->main(), WM_CLOSE, 0, 0);
  Sleep(300);
  EXPECT_TRUE(builder->running());
  EXPECT_EQ("Building...", windowText(builder->main()));
  // Stop ends the build with a "Cancel by user" line and no success line, after which Build is
  // enabled and Stop is off.
  builder->click(builder->control(IDC_STOP));
  ASSERT_TRUE(waitFor([&] { return IsWindowEnabled(builder->control(IDC_BUILD)) != FALSE; }, 60000));
  EXPECT_FALSE(IsWindowEnabled(builder->control(IDC_STOP)));
  EXPECT_NE(std::string::npos, windowText(builder->control(IDC_MESSAGES)).find("Cancel by user"));
  EXPECT_EQ(std::string::npos, windowText(builder->control(IDC_MESSAGES)).find("Done : success."));
  expectOffers(*builder, kProjectOpen);
  builder->command(ID_FILE_CLOSE);
  EXPECT_TRUE(BuilderProcess::answer(builder->waitForWindow("VeldSetup"), IDNO));
}

// Each page with the demo open, in the user's language: English in the ordinary run,
// French in the run under a French locale (VELD_EXPECT_FRENCH set).
TEST_F(BuilderWindowTest, ScreenshotsOfEachPageInTheUsersLanguage) {
  // With a null buffer GetEnvironmentVariableA returns the size it needs, which is nonzero only
  // when the variable exists, so its presence alone picks French.
  const bool french = GetEnvironmentVariableA("VELD_EXPECT_FRENCH", nullptr, 0) != 0;
  auto builder = start();
  ASSERT_TRUE(builder->main());
  EXPECT_EQ(french ? "Langues (8)" : "Languages (8)", builder->columnTitle(builder->control(IDC_LANGUAGES)));
  // The main dialog, its tabs and its menu come from the same language set as the strings.
  const struct {
    std::string actual;
    const char* english;
    const char* french;
  } texts[] = {
      {builder->tabText(builder->control(IDC_TABS), 1), "Components", "Composants"},
      {builder->tabText(builder->control(IDC_TABS), 2), "Build", "G\xe9n\xe9rer"},
      {windowText(builder->control(IDC_PRODUCT_NAME_LABEL)), "Name of the product", "Nom du produit"},
      {windowText(builder->control(IDC_COMPANY_LABEL)), "Company name", "Nom de la soci\xe9t\xe9"},
      {windowText(builder->control(IDC_STOP)), "Stop build", "Arr\xeater"},
      {windowText(builder->control(IDC_BUILD_WEB)), "Build only web installation",
       "G\xe9n\xe9rer seulement l'installation WEB"},
      {windowText(builder->control(IDC_LANGUAGES_HINT)),
       "Only enabled (not grayed) languages will be available for installation",
       "Seules les langues activ\xe9" "es (non gris\xe9" "es) seront propos\xe9" "es \xe0 l'installation"},
  };
  for (const auto& text : texts) EXPECT_EQ(french ? text.french : text.english, text.actual);
  // The Help menu opens by its mnemonic, which only its own language's menu has.
  const std::string base = std::string(VELD_SCREENSHOT_DIR) + "\\builder-" + (french ? "french" : "english");
  // menuOffers returns one flag per menu entry: Help has a single enabled entry, and File has
  // seven entries.
  EXPECT_EQ(std::vector<bool>{true}, builder->menuOffers(french ? 'a' : 'h', base + "-help-menu.bmp"));
  EXPECT_EQ(7u, builder->menuOffers('f', base + "-file-menu.bmp").size());
  // The Open dialog's title is localized too, so it is passed in for open to find.
  open(*builder, french ? "Ouvrir un fichier VeldSetup" : "Open VeldSetup file");
  HWND features = builder->control(IDC_FEATURES);
  builder->selectRow(features, 0, true);
  builder->selectRow(features, 1, true);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    builder->clickTab(builder->control(IDC_TABS), page);
    if (page == 1) {
      // English chosen for the filter (a tick): its manual joins the file list.
      HWND files = builder->control(IDC_FILES);
      const int before = builder->rowCount(files);
      EXPECT_TRUE(builder->clickRowUntil(builder->control(IDC_LANGUAGES), 0, BuilderProcess::kLeft,
                                         [&] { return builder->rowCount(files) == before + 1; }));
      // Spanish disabled (grayed).
      EXPECT_TRUE(builder->openAndCloseContextMenu(builder->control(IDC_LANGUAGES), 2));
      builder->command(ID_LANGUAGE_TOGGLE);
      EXPECT_TRUE(waitFor([&] { return builder->rowCut(builder->control(IDC_LANGUAGES), 2); }));
    }
    if (page == 2) {
      builder->click(builder->control(IDC_BUILD));
      // First wait for at least one full line in the messages, then for the build to end.
      EXPECT_TRUE(waitFor([&] { return windowText(builder->control(IDC_MESSAGES)).find('\n') != std::string::npos; }));
      EXPECT_TRUE(waitFor([&] { return IsWindowEnabled(builder->control(IDC_BUILD)) != FALSE; }, 60000));
      // Every line of the build in the window's language, the header's line too.
      EXPECT_NE(std::string::npos, windowText(builder->control(IDC_MESSAGES))
                                       .find(french ? "Cr\xe9" "ation des informations du fichier d'installation..."
                                                    : "Building installation file information..."));
    }
    // After each tab click, that page's own control must be visible: product name, features, then
    // build.
    EXPECT_TRUE(IsWindowVisible(builder->control(page == 0 ? IDC_PRODUCT_NAME : page == 1 ? IDC_FEATURES : IDC_BUILD)));
    EXPECT_TRUE(builder->screenshot(base + "-page" + std::to_string(page) + ".bmp"));
  }
  const char* featureTitle = french ? "Fonctionnalit\xe9" : "Feature";
  // Double-clicking the first feature opens its dialog, found by its localized title.
  builder->clickRowUntil(features, 0, BuilderProcess::kDouble, [&] { return builder->findWindow(featureTitle) != nullptr; });
  HWND feature = builder->waitForWindow(featureTitle);
  EXPECT_TRUE(feature && builder->screenshotOf(feature, base + "-feature.bmp"));
  // The dialog is cancelled so that the next one can open, and the feature stays as it was.
  if (feature) BuilderProcess::answer(feature, IDCANCEL);
  const char* filesTitle = french ? "Fichier(s)" : "File(s)";
  // Double-clicking the first file row opens the dialog of an existing file set.
  builder->clickRowUntil(builder->control(IDC_FILES), 0, BuilderProcess::kDouble,
                         [&] { return builder->findWindow(filesTitle) != nullptr; });
  HWND files = builder->waitForWindow(filesTitle);
  ASSERT_TRUE(files);
  // An existing FileSet: its Feature chosen and fixed, so OK is offered at once.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(files, IDOK)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(files, IDC_FS_FEATURES)));
  EXPECT_TRUE(builder->screenshotOf(files, base + "-files.bmp"));
  BuilderProcess::answer(files, IDCANCEL);
}

}  // namespace
}  // namespace builder_ui_test
