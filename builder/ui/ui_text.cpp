/*
 * Thin wrappers over the Win32 calls the builder window uses: string resources loaded from the
 * running module, message boxes with one caption, the text and check state of dialog controls, the
 * rows and single column of report lists, the language image list, and the common open and save
 * dialog. Each helper works on its own and keeps no state between calls, and every string passed
 * in or out is ANSI text.
 */
#include "ui_text.h"

#include <commdlg.h>

#include "platform/text_format.h"
#include "resource.h"

namespace builder {

std::string uiText(int id) {
  char buffer[1024];
  // LoadStringA copies at most 1023 bytes plus a terminator and returns 0 for a missing id, so an
  // absent resource gives "" and a longer one is cut short.
  int length = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

std::string uiCount(int id, unsigned count) { return platform::formatText(uiText(id).c_str(), count); }

int uiMessage(HWND owner, const std::string& text, UINT type) {
  return MessageBoxA(owner, text.c_str(), "VeldSetup", type);
}

std::string controlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // The reported length is only an upper bound, so the buffer gets one extra byte for the
  // terminator and is then cut to the count GetWindowTextA really copied.
  int length = GetWindowTextLengthA(control);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  length = GetWindowTextA(control, &text[0], length + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

void setControlText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

bool isChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void setChecked(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void enableControl(HWND dialog, int id, bool enabled) { EnableWindow(GetDlgItem(dialog, id), enabled); }

void insertListRow(HWND list, int row, const std::string& text, int image) {
  LVITEMA entry = {};
  // With image -1 the image flag is left out, so the row carries no image at all.
  entry.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
  entry.iItem = row;
  entry.pszText = const_cast<char*>(text.c_str());
  entry.iImage = image;
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry));
}

void setListRowImage(HWND list, int row, int image) {
  LVITEMA entry = {};
  entry.mask = LVIF_IMAGE;
  entry.iItem = row;
  entry.iImage = image;
  SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&entry));
}

HIMAGELIST makeLanguageImages() {
  HIMAGELIST images = ImageList_Create(20, 20, ILC_COLOR32 | ILC_MASK, 2, 0);
  // The loop order fixes the indices: the chosen icon is added first and becomes image 0
  // (kChosenImage), the other becomes image 1. ImageList_AddIcon copies the icon, so it can be
  // destroyed right after.
  for (int icon : {IDI_LANGUAGE_CHOSEN, IDI_LANGUAGE_NOT_CHOSEN}) {
    HICON picture =
        static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(icon), IMAGE_ICON, 20, 20, 0));
    ImageList_AddIcon(images, picture);
    DestroyIcon(picture);
  }
  return images;
}

bool askFileName(HWND owner, bool save, int titleId, int filterId, const char* pattern, std::string* path) {
  char chosen[MAX_PATH] = "";
  const std::string title = uiText(titleId);
  std::string filter = uiText(filterId);
  // The filter must be pairs of zero-ended strings closed by an extra zero (description, zero,
  // pattern, zero, zero), and c_str adds one more terminator after them.
  filter.push_back('\0');
  filter += pattern;
  filter.append(2, '\0');
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = sizeof chosen;
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  // Saving appends ".ISF" when the typed name has no extension and asks before overwriting;
  // opening needs an existing file. Both return false on Cancel or a dialog failure and leave
  // *path untouched.
  if (save) {
    dialog.lpstrDefExt = "ISF";
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameA(&dialog)) return false;
  } else {
    dialog.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameA(&dialog)) return false;
  }
  *path = chosen;
  return true;
}

void setListColumn(HWND list, const std::string& title) {
  RECT client;
  GetClientRect(list, &client);
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<char*>(title.c_str());
  // The column spans the client width: a client rectangle from 0 to 240 gives a 240-pixel column.
  column.cx = client.right - client.left;
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  // The first call inserts column 0 into an empty header; later calls only retitle and resize it.
  if (!header || SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) == 0)
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  else
    SendMessageA(list, LVM_SETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
}

}  // namespace builder
