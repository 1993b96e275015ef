// The installer's string table. French texts are in code page 1252.
#include "strings/installer_texts.h"

namespace texts {
namespace {

const TextEntry kEntries[] = {
    {200, "Web address:", "Adresse web :"},
    {201, "Web path:", "Chemin web :"},
};

const TextTable kTable = tableOf(kEntries);

}  // namespace

const TextTable& installerTexts() { return kTable; }

const char* installerText(int id) { return lookUp(kTable, id, language()); }

}  // namespace texts
