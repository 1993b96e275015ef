// The user's language, message boxes and the message pump.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/platform.h"

namespace {

#ifdef _WIN32
// The expectation uses the same user interface language query, so it holds on any machine: 12 for
// French, 9 for any other language.
TEST(PlatformUser, LanguageFollowsTheUserInterfaceLanguage) {
  int expected = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH ? 12 : 9;
  EXPECT_EQ(expected, platform::userLanguage());
}

TEST(PlatformUser, PumpLeavesTheQuitRequestForTheMessageLoop) {
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
  // PostThreadMessageA fails on a thread with no queue yet, so the peek above must come first.
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0));
  PostQuitMessage(3);
  // Afterwards the queue must hold only the quit request: the user message is taken, WM_QUIT with
  // code 3 is left, and the last peek finds nothing.
  platform::pumpMessages();
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
  EXPECT_EQ(3u, message.wParam);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}
#else
// The cases show LC_ALL is read first, then LC_MESSAGES, then LANG; the first non-empty one
// decides, and only a value starting with "fr" gives 12.
TEST(PlatformUser, LinuxLanguageFromTheLocaleVariables) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    int expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, 9},
      {nullptr, nullptr, "fr_FR.UTF-8", 12},
      {nullptr, nullptr, "de_DE.UTF-8", 9},
      {nullptr, "fr_CA", "en_US.UTF-8", 12},
      {"C", "fr_FR", "fr_FR", 9},  // LC_ALL wins
      {"", "", "fr_BE", 12},       // empty values do not count
      {"fr", nullptr, nullptr, 12},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  // had tells an unset variable from an empty one, so the end can restore the environment exactly.
  for (int i = 0; i < 3; ++i) {
    const char* value = getenv(names[i]);
    had[i] = value != nullptr;
    if (value) saved[i] = value;
  }
  for (const Case& c : cases) {
    const char* values[] = {c.all, c.messages, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) setenv(names[i], values[i], 1);
      else unsetenv(names[i]);
    }
    EXPECT_EQ(c.expected, platform::userLanguage())
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}

// Without a window the text goes to standard error and the answer is the default button, e.g.
// MB_ABORTRETRYIGNORE with MB_DEFBUTTON2 gives IDRETRY, the second button.
TEST(PlatformUser, LinuxMessageBoxPrintsAndAnswersWithTheDefaultButton) {
  struct Case {
    unsigned type;
    int expected;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_ICONSTOP, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_EQ(c.expected, platform::messageBox("text", "caption", c.type)) << c.type;
  testing::internal::GetCapturedStderr();

  testing::internal::CaptureStderr();
  platform::messageBox("Fichier cr\xe9\xe9.", "Veld", MB_OK);  // ANSI in, UTF-8 out
  // The line is the caption, a colon and a space, the text and a newline.
  EXPECT_EQ("Veld: Fichier cr\xc3\xa9\xc3\xa9.\n", testing::internal::GetCapturedStderr());
  platform::pumpMessages();
}
#endif

}  // namespace
