// Texts of the builder's window: string resources, picked by the system's resource
// loader in the user's language (the same texts as the builder's string table).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "strings/texts.h"

namespace builder {

// The string resource with that id ("" when there is none).
std::string uiText(int id);
// The string resource with its "%u" field filled.
std::string uiCount(int id, unsigned count);
// A modal message box of the builder: the product name as its caption.
int uiMessage(HWND owner, const std::string& text, UINT type);

// Control helpers.
std::string controlText(HWND dialog, int id);
void setControlText(HWND dialog, int id, const std::string& text);
bool isChecked(HWND dialog, int id);
void setChecked(HWND dialog, int id, bool checked);
void enableControl(HWND dialog, int id, bool enabled);
// Inserts a row into a report list; image -1 for none.
void insertListRow(HWND list, int row, const std::string& text, int image = -1);
void setListRowImage(HWND list, int row, int image);
// The 20 x 20 pictures of the language lists: image 0 a chosen language (icon 131),
// image 1 one not chosen (icon 132). The caller destroys the list.
HIMAGELIST makeLanguageImages();
constexpr int kChosenImage = 0;
constexpr int kNotChosenImage = 1;
// The system's dialog for a file to open (that must exist) or to save: titled with
// string `titleId`, one filter (string `filterId` and `pattern`). False on Cancel.
bool askFileName(HWND owner, bool save, int titleId, int filterId, const char* pattern, std::string* path);
// Sets the title of a report list's only column, as wide as the list's client area.
void setListColumn(HWND list, const std::string& title);

}  // namespace builder
