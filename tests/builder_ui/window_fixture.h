// The fixture of the builder's window tests: a copy of the demo project in a folder of
// its own, the builder started beside it, and the steps most tests begin with.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "resource.h"
#include "window_driver.h"

namespace builder_ui_test {

constexpr char kClosedTitle[] = "VeldSetup V1.002";

class BuilderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(copyTree(windowsPath(VELD_DEMO_DIR), folder / "demo"));
    project = folder / "demo\\demo.isf";
    ASSERT_TRUE(readFile(project, &original));
  }

  std::unique_ptr<BuilderProcess> start(const char* locale = nullptr) {
    std::unique_ptr<BuilderProcess> builder(new BuilderProcess(folder.path(), locale));
    EXPECT_TRUE(builder->main());
    return builder;
  }

  // File > Open of the demo copy.
  void open(BuilderProcess& builder, const char* dialogTitle = "Open VeldSetup file") {
    builder.command(ID_FILE_OPEN);
    ASSERT_TRUE(builder.chooseFile(dialogTitle, project));
    ASSERT_TRUE(waitFor([&] { return windowText(builder.main()) == std::string(kClosedTitle) + " " + project; }));
  }

  // File > Close; true when the project closed without a question.
  bool closedWithoutQuestion(BuilderProcess& builder) {
    builder.command(ID_FILE_CLOSE);
    return waitFor([&] { return windowText(builder.main()) == kClosedTitle; }, 3000);
  }

  // File > Close of a modified project, answered "No".
  static bool closeWithoutSaving(BuilderProcess& builder) {
    builder.command(ID_FILE_CLOSE);
    return BuilderProcess::answer(builder.waitForWindow("VeldSetup"), IDNO);
  }

  // A FileSet of enough incompressible data for a build to last while the window is
  // driven, added to the first Feature through the File(s) dialog.
  void addLargeFileSet(BuilderProcess& builder);

  // What the File menu and the editing controls offer in a state of the window.
  enum State { kNoProject, kProjectOpen, kBuilding };
  void expectOffers(const BuilderProcess& builder, State state);

  std::string saved() {
    std::string text;
    readFile(project, &text);
    return text;
  }

  TempFolder folder;
  std::string project;
  std::string original;
};

}  // namespace builder_ui_test
