#include "builder_app.h"

#include <windows.h>
#include <commctrl.h>

#include "archive/zip/zip_command.h"
#include "main_window.h"
#include "platform/platform.h"

namespace builder {

namespace {

// The resource loader looks for the thread's locale before the user's interface
// language; Wine starts the thread in the locale of the Unix character type, which can
// differ from the language of the messages. Giving the thread the user's interface
// language makes dialogs, menus and strings come from one set, the same language the
// build's texts use.
void useTheUsersLanguageForResources() {
  const LANGID language = platform::userLanguage() == LANG_FRENCH ? MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)
                                                                  : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
  // Windows Vista and later look for the thread's interface language first.
  typedef LANGID(WINAPI * SetUiLanguage)(LANGID);
  SetUiLanguage setUiLanguage = reinterpret_cast<SetUiLanguage>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetThreadUILanguage")));
  if (setUiLanguage) setUiLanguage(language);
}

}  // namespace

int runBuilderApp() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The build messages box is a rich edit control of this library.
  HMODULE richEdit = LoadLibraryA("riched20.dll");
  HINSTANCE instance = GetModuleHandleA(nullptr);
  useTheUsersLanguageForResources();
  zipEngineStartup(instance);
  {
    BuilderWindow window;
    window.run(instance);
  }
  zipEngineShutdown();
  if (richEdit) FreeLibrary(richEdit);
  return 0;
}

}  // namespace builder
