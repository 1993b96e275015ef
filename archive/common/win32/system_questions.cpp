// The questions answered by a person on Windows. The overwrite question is a real
// dialog built from an in-memory template (the engines are libraries and carry no
// resource script).
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>
#include <string.h>

#include "archive/common/questions.h"
#include "platform/platform.h"

namespace archive {
namespace {

enum : WORD {
  kIdText = 1000,
  kIdYes = IDYES,
  kIdYesToAll = 1001,
  kIdRename = 1002,
  kIdNo = IDNO,
  kIdCancel = IDCANCEL,
};

// The owner to use: the program's window, else the thread's active window.
HWND ownerWindow(Window owner) { return owner ? static_cast<HWND>(owner) : GetActiveWindow(); }

// What the dialog shows.
struct OverwriteTexts {
  const char* question;
  const char* caption;
};

// A dialog template in memory: DWORD-aligned items, strings as UTF-16.
class TemplateWriter {
 public:
  void word(WORD value) {
    if (length_ < kWords) words_[length_++] = value;
  }
  void dword(DWORD value) {
    word(LOWORD(value));
    word(HIWORD(value));
  }
  void text(const char* ascii) {
    while (*ascii) word(static_cast<WORD>(*ascii++));
    word(0);
  }
  void align() {
    if (length_ % 2) word(0);
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD windowClass, const char* title) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    word(x), word(y), word(cx), word(cy), word(id);
    word(0xFFFF), word(windowClass);
    text(title);
    word(0);  // no creation data
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_); }

 private:
  static const size_t kWords = 1024;
  // DWORD alignment of the whole template.
  alignas(4) WORD words_[kWords] = {};
  size_t length_ = 0;
};

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const OverwriteTexts* texts = reinterpret_cast<const OverwriteTexts*>(lParam);
      SetWindowTextA(dialog, texts->caption);
      SetDlgItemTextA(dialog, kIdText, texts->question);
      SetForegroundWindow(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      WORD id = LOWORD(wParam);
      if (id == kIdYes || id == kIdYesToAll || id == kIdRename || id == kIdNo || id == kIdCancel) {
        EndDialog(dialog, id);
        return TRUE;
      }
      break;
    }
    case WM_CLOSE: EndDialog(dialog, kIdCancel); return TRUE;
  }
  return FALSE;
}

bool askRenamedPath(Window owner, const char* title, char* renamed, size_t renamedSize) {
  OPENFILENAMEA ofn;
  memset(&ofn, 0, sizeof ofn);
  // OPENFILENAME_SIZE_VERSION_400: also understood by Windows 95 and NT 4.
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  ofn.hwndOwner = ownerWindow(owner);
  ofn.lpstrFilter = "All Files\0*.*\0";
  ofn.lpstrFile = renamed;
  ofn.nMaxFile = static_cast<DWORD>(renamedSize);
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  return GetSaveFileNameA(&ofn) != 0;
}

OverwriteAnswer askOverwrite(Window owner, const char* question, const char* caption) {
  TemplateWriter t;
  const DWORD style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.dword(style);
  t.dword(WS_EX_TOPMOST);
  t.word(6);  // items
  t.word(0), t.word(0), t.word(292), t.word(78);
  t.word(0), t.word(0);  // no menu, standard class
  t.text("");            // the caption is set in WM_INITDIALOG (ANSI)
  t.word(8);
  t.text("MS Shell Dlg");
  t.item(SS_LEFT | SS_NOPREFIX, 10, 10, 272, 36, kIdText, 0x0082, "");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 56, 50, 14, kIdYes, 0x0080, "&Yes");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 66, 56, 50, 14, kIdYesToAll, 0x0080, "Yes to &All");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 122, 56, 50, 14, kIdRename, 0x0080, "&Rename");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 178, 56, 50, 14, kIdNo, 0x0080, "&No");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 234, 56, 50, 14, kIdCancel, 0x0080, "Cancel");

  const OverwriteTexts texts = {question, caption};
  INT_PTR answer = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), ownerWindow(owner), dialogProc,
                                           reinterpret_cast<LPARAM>(&texts));
  switch (answer) {
    case kIdYes: return kAnswerYes;
    case kIdYesToAll: return kAnswerYesToAll;
    case kIdRename: return kAnswerRename;
    case kIdNo: return kAnswerNo;
    default: return kAnswerCancel;
  }
}

class SystemQuestions final : public Questions {
 public:
  int32_t messageBox(Window owner, const char* text, const char* caption, uint32_t style) override {
    return platform::messageBox(text, caption, style, owner);
  }
  OverwriteAnswer overwrite(Window owner, const char* question, const char* caption) override {
    return askOverwrite(owner, question, caption);
  }
  bool renamedPath(Window owner, const char* title, char* path, size_t size) override {
    return askRenamedPath(owner, title, path, size);
  }
};

}  // namespace

Questions& systemQuestions() {
  static SystemQuestions person;
  return person;
}

}  // namespace archive
