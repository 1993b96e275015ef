// Windows only: the overwrite question as a real dialog, its five buttons and the
// rename request, and the final report as a message box, each answered by a second
// thread as a person would; and whose window each of them is when the engine runs on
// a worker thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "archive/common/questions.h"
#include "platform/platform.h"
#include "tests/unzip/unzip_fixture.h"

using unzip_test::ArchiveFolder;
using unzip_test::installerRecord;
using unzip_test::TestMember;
using veld_test::readFile;

namespace {

const char kWarning[] = "Varnok UnZIP Warning!";
const char kRename[] = "Varnok Rename Request";
const char kAlert[] = "Varnok UnZIP Alert";

// One thing the person does: in the window titled `window`, click `button`, or for
// the rename request type `path` and press OK.
struct Step {
  const char* window;
  const char* button;
  std::string path;
};

HWND waitForWindow(const char* title) {
  for (int i = 0; i < 500; ++i) {
    if (HWND window = FindWindowA(nullptr, title)) return window;
    Sleep(20);
  }
  return nullptr;
}

// The person: performs the steps in order; what each dialog said lands in seen, and
// the window owning each dialog in owners when it is given.
void answer(const std::vector<Step>& steps, std::vector<std::string>* seen, std::vector<HWND>* owners = nullptr) {
  for (const Step& step : steps) {
    HWND window = waitForWindow(step.window);
    if (!window) {
      seen->push_back(std::string("no window ") + step.window);
      return;
    }
    Sleep(50);  // let the dialog finish its initialisation
    if (owners) owners->push_back(GetWindow(window, GW_OWNER));
    char text[1024] = "";
    if (step.path.empty()) {
      HWND label = FindWindowExA(window, nullptr, "Static", nullptr);
      // A message box has an icon before its text.
      while (label && GetWindowTextA(label, text, sizeof text) == 0)
        label = FindWindowExA(window, label, "Static", nullptr);
      seen->push_back(text);
      HWND button = FindWindowExA(window, nullptr, "Button", step.button);
      PostMessageA(button, BM_CLICK, 0, 0);
    } else {
      seen->push_back(step.window);
      // The file name box of the common file dialog (cmb13, or edt1 in the old style).
      HWND name = GetDlgItem(window, 0x47c);
      if (!name) name = GetDlgItem(window, 0x480);
      SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(step.path.c_str()));
      PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    for (int i = 0; i < 500 && IsWindow(window); ++i) Sleep(20);
  }
}

std::vector<TestMember> fiveMembers() {
  std::vector<TestMember> members(5);
  for (int i = 0; i < 5; ++i) {
    members[i].name = std::string(1, static_cast<char>('a' + i)) + ".txt";
    members[i].data = "new " + members[i].name;
  }
  return members;
}

struct Scene {
  ArchiveFolder folder{fiveMembers()};
  std::string destination = folder.path("out");
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_EXTRACT, folder.archive());
  Scene() {
    platform::directoryCreate(destination.c_str());
    for (const TestMember& m : fiveMembers()) veld_test::writeFile(folder.path("out\\" + m.name), "old");
    record.lpszFilespec = "*.*";
    record.lpszDestination = destination.c_str();
    record.overWriteFlag = 0;
    record.quietFlag = 0;
  }
  std::string question(const char* name) const {
    return folder.path(std::string("out\\") + name) + " exists, do you want to overwrite it?";
  }
  int32_t run(const std::vector<Step>& steps, std::vector<std::string>* seen) {
    std::thread person([&] { answer(steps, seen); });
    int32_t code = unzipExecute(&record);
    person.join();
    return code;
  }
};

TEST(UnzipDialog, EachButtonDoesWhatItSays) {
  Scene scene;
  const std::string renamed = scene.folder.path("out\\c renamed.txt");
  std::vector<std::string> seen;
  EXPECT_EQ(49, scene.run({{kWarning, "&Yes", ""},
                           {kWarning, "&No", ""},
                           {kWarning, "&Rename", ""},
                           {kRename, nullptr, renamed},
                           {kWarning, "Yes to &All", ""},
                           {kAlert, "OK", ""}},
                          &seen));
  const std::vector<std::string> expected = {
      scene.question("a.txt"), scene.question("b.txt"),
      scene.question("c.txt"), kRename,
      scene.question("d.txt"), "Varnok UnZIP Error: User skipped this operation \n"};
  EXPECT_EQ(expected, seen);
  EXPECT_EQ("new a.txt", readFile(scene.folder.path("out\\a.txt")));
  EXPECT_EQ("old", readFile(scene.folder.path("out\\b.txt")));
  EXPECT_EQ("old", readFile(scene.folder.path("out\\c.txt")));
  EXPECT_EQ("new c.txt", readFile(renamed));
  EXPECT_EQ("new d.txt", readFile(scene.folder.path("out\\d.txt")));
  EXPECT_EQ("new e.txt", readFile(scene.folder.path("out\\e.txt")));  // Yes to All: no question
}

TEST(UnzipDialog, CancelEndsTheCall) {
  Scene scene;
  std::vector<std::string> seen;
  EXPECT_EQ(48, scene.run({{kWarning, "Cancel", ""}, {kAlert, "OK", ""}}, &seen));
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ("Varnok UnZIP Error: User cancelled this operation \n", seen[1]);
  for (const TestMember& m : fiveMembers()) EXPECT_EQ("old", readFile(scene.folder.path("out\\" + m.name)));
}

int32_t ARCHIVE_CALLBACK answerRename(uint32_t type, uint32_t, int32_t, int32_t, char*, const char*, void*) {
  return type == 8 ? UNZIP_ANSWER_RENAME : IDOK;
}

TEST(UnzipDialog, RenameFromTheCallbackOpensTheFileRequest) {
  Scene scene;
  scene.record.lpszFilespec = "a.txt";
  scene.record.lpMessageDisplay = answerRename;
  const std::string renamed = scene.folder.path("out\\other.txt");
  std::vector<std::string> seen;
  EXPECT_EQ(0, scene.run({{kRename, nullptr, renamed}}, &seen));
  EXPECT_EQ(std::vector<std::string>{kRename}, seen);
  EXPECT_EQ("new a.txt", readFile(renamed));
  EXPECT_EQ("old", readFile(scene.folder.path("out\\a.txt")));
}

// The installer's case: its dialog on the main thread, the engine on a worker thread,
// where no window is active. With the owner set, every question belongs to the
// dialog; without it, each floats ownerless.
TEST(UnzipDialog, QuestionsFromAWorkerThreadBelongToTheOwnerSet) {
  HWND dialog = CreateWindowExA(0, "STATIC", "Veld owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, dialog);
  struct Case {
    HWND owner;
    int32_t code;
    std::vector<Step> steps;
  } cases[] = {
      {dialog, 49, {{kWarning, "&Rename", ""}, {kRename, nullptr, "renamed.txt"}, {kWarning, "&No", ""},
                    {kAlert, "OK", ""}}},
      {nullptr, 49, {{kWarning, "&No", ""}, {kAlert, "OK", ""}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.owner ? "owner set" : "no owner");
    Scene scene;
    scene.record.lpszFilespec = c.owner ? "a.txt b.txt" : "a.txt";
    for (Step& step : c.steps)
      if (!step.button) step.path = scene.folder.path("out\\" + step.path);
    archive::setQuestionOwner(c.owner);
    std::vector<std::string> seen;
    std::vector<HWND> owners;
    std::thread person([&] { answer(c.steps, &seen, &owners); });
    std::atomic<bool> done{false};
    int32_t code = -1;
    std::thread worker([&] {
      code = unzipExecute(&scene.record);
      done = true;
    });
    // The owner's thread keeps its messages flowing, as the dialog's loop would.
    while (!done) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    worker.join();
    person.join();
    archive::setQuestionOwner(nullptr);
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(c.steps.size(), seen.size());
    EXPECT_EQ(std::vector<HWND>(c.steps.size(), c.owner), owners);
    if (c.owner) {
      EXPECT_EQ("new a.txt", readFile(scene.folder.path("out\\renamed.txt")));
    }
  }
  DestroyWindow(dialog);
}

}  // namespace
