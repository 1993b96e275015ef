// Every text the installer shows from its code, by id, in English (language 9) and
// French (language 12): the installer's string table (installer_texts.cpp), looked up
// as the builder's is.
#pragma once

#include "strings/text_table.h"

// Ids of the installer's strings.
enum InstallerText {
  kInstallerTextWebAddress = 200,  // "Web address:"
  kInstallerTextWebPath = 201,     // "Web path:"
};

namespace texts {

// The installer's table.
const TextTable& installerTexts();
// The installer's text with that id in the current language, or "" when there is none.
const char* installerText(int id);

}  // namespace texts
