// Texts of the builder's window: string resources, picked by the system's resource
// loader in the user's language (the same texts as the builder's string table).
#pragma once
#include <windows.h>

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
// Sets the title of a report list's only column, as wide as the list's client area.
void setListColumn(HWND list, const std::string& title);

}  // namespace builder
