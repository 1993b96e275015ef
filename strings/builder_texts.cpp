// The builder's string table. French texts are in code page 1252, like every text
// the programs handle.
#include "strings/texts.h"

namespace texts {
namespace {

// Each row holds an id, its English text and its French text, and the French keeps the English's
// printf specifiers in the same order so the same arguments fit both. An escape like \xe9 swallows
// every hex digit after it, so where a letter from a to f follows, the literal is split, as in
// "cr\xe9" "er". In row 135 only the names before each '=' change; the numbers after them stay the
// same. In row 900 the second line is indented by the width of "usage: " or "usage : " so both
// commands line up.
const TextEntry kEntries[] = {
    {130, "Components", "Composants"},
    {131, "Informations", "Informations"},
    {132, "Languages (%u)", "Langues (%u)"},
    {133, "Features (%u)", "Fonctionnalit\xe9s (%u)"},
    {134, "Files (%u)", "Fichiers (%u)"},
    {135, "English/US=1;French=5;Spanish=3;German=4;Sweden=46;Italian=6;Chinese=86;Japanese=2000",
     "Anglais/US=1;Fran\xe7" "ais=5;Espagnol=3;Allemand=4;Su\xe9" "dois=46;Italien=6;Chinois=86;Japonais=2000"},
    {136,
     "Can't open VELDSETUP.PDF, please verify help file and Adobe Acrobat Reader have been installed",
     "Impossible d'ouvrir VELDSETUP.PDF, v\xe9rifiez que le fichier d'aide et Adobe Acrobat Reader "
     "sont install\xe9s"},
    {137, "Build", "G\xe9n\xe9rer"},
    {139, "( noname )", "( sans nom )"},
    {140, "Open VeldSetup file", "Ouvrir un fichier VeldSetup"},
    {141, "Save VeldSetup file", "Enregistrer un fichier VeldSetup"},
    {142, "ISF files (*.isf)", "Fichiers ISF (*.isf)"},
    {143, "Loading ISF file...", "Chargement du fichier ISF..."},
    {144, "Can't open file %s", "Impossible d'ouvrir le fichier %s"},
    {145, "Can't allocate memory", "M\xe9moire insuffisante"},
    {146, "Can't read file %s", "Impossible de lire le fichier %s"},
    {147, "Can't read file %s, bad format", "Impossible de lire le fichier %s, format incorrect"},
    {148, "Save modifications ?", "Enregistrer les modifications ?"},
    {149, "Saving ISF file...", "Enregistrement du fichier ISF..."},
    {150, "Can't create file %s", "Impossible de cr\xe9" "er le fichier %s"},
    {151, "Can't write file %s", "Impossible d'\xe9" "crire le fichier %s"},
    {152, "Internal error", "Erreur interne"},
    {153, "Do you really want to delete ?", "Voulez-vous vraiment supprimer ?"},
    {154, "<no parent (root)>", "<pas de parent (racine)>"},
    {155, "Select a file", "Choisir un fichier"},
    {156, "All files (*.*)", "Tous les fichiers (*.*)"},
    {157, "Erasing old files...", "Effacement des anciens fichiers..."},
    {158, "Building...", "G\xe9n\xe9ration..."},
    {159, "GetFileTime error %s", "Erreur GetFileTime %s"},
    {161, "Processing feature %u - %s - parent=%d...", "Traitement de la fonctionnalit\xe9 %u - %s - parent=%d..."},
    {162, "Building zip file %s - (path=%s) ...", "Cr\xe9" "ation du fichier zip %s - (chemin=%s) ..."},
    {163, "Warning : no file", "Attention : aucun fichier"},
    {164, "Cancel by user", "Annul\xe9 par l'utilisateur"},
    {165, "Error while creating zip file %s", "Erreur lors de la cr\xe9" "ation du fichier zip %s"},
    {166, "Building %s...", "Cr\xe9" "ation de %s..."},
    {167, "Starting the build of zip files...", "D\xe9" "but de la cr\xe9" "ation des fichiers zip..."},
    {168, "Parsing error : %s missing", "Erreur d'analyse : %s manquant"},
    {169, "Building files list...", "Cr\xe9" "ation de la liste des fichiers..."},
    {170, "Done : success.", "Termin\xe9 : succ\xe8s."},
    {171, "Starting the build of single EXE file %s...", "D\xe9" "but de la cr\xe9" "ation du fichier EXE unique %s..."},
    {172, "Adding file %s to exe file...", "Ajout du fichier %s au fichier exe..."},
    {180, "No WEB files installation directory: nothing was erased or built",
     "Aucun r\xe9pertoire des fichiers d'installation WEB : rien n'a \xe9t\xe9 effac\xe9 ni g\xe9n\xe9r\xe9"},
    {181, "The WEB files installation directory %s is the root of a drive: nothing was erased or built",
     "Le r\xe9pertoire des fichiers d'installation WEB %s est la racine d'un disque : rien n'a \xe9t\xe9 effac\xe9 ni g\xe9n\xe9r\xe9"},
    {182, "The WEB files installation directory %s holds %s, which the build would erase: nothing was erased or built",
     "Le r\xe9pertoire des fichiers d'installation WEB %s contient %s, que la g\xe9n\xe9ration effacerait : rien n'a \xe9t\xe9 effac\xe9 ni g\xe9n\xe9r\xe9"},
    {183, "The WEB files installation directory %s lies inside %s, which a group takes with its sub-folders: nothing was erased or built",
     "Le r\xe9pertoire des fichiers d'installation WEB %s est dans %s, qu'un groupe prend avec ses sous-r\xe9pertoires : rien n'a \xe9t\xe9 effac\xe9 ni g\xe9n\xe9r\xe9"},
    {184, "The value \"%s\" holds a comma or a line break, which the installer would read as the end of the field",
     "La valeur \"%s\" contient une virgule ou un saut de ligne, que le programme d'installation lirait comme la fin du champ"},
    {185, "The packaged file name %s is longer than 15 characters", "Le nom de fichier %s d\xe9passe 15 caract\xe8res"},
    {186, "The single EXE file %s would erase or take in a file the build reads (the project, the builder's own files, a source folder's files, the .zip files of the WEB files installation directory): nothing was erased or built",
     "Le fichier EXE unique %s effacerait ou inclurait un fichier que la g\xe9n\xe9ration lit (le projet, les fichiers du g\xe9n\xe9rateur, les fichiers d'un r\xe9pertoire source, les fichiers .zip du r\xe9pertoire des fichiers d'installation WEB) : rien n'a \xe9t\xe9 effac\xe9 ni g\xe9n\xe9r\xe9"},
    {187, "The files %s and %s differ only in case: on Windows they are one file",
     "Les fichiers %s et %s ne diff\xe8rent que par la casse : sous Windows, ils ne font qu'un"},
    {188, "The single EXE file %s is a file the build writes in the WEB files installation directory: nothing was erased or built",
     "Le fichier EXE unique %s est un fichier que la g\xe9n\xe9ration \xe9" "crit dans le r\xe9pertoire des fichiers d'installation WEB : rien n'a \xe9t\xe9 effac\xe9 ni g\xe9n\xe9r\xe9"},
    {189, "No single EXE file name: nothing was erased or built",
     "Aucun nom de fichier EXE unique : rien n'a \xe9t\xe9 effac\xe9 ni g\xe9n\xe9r\xe9"},
    {190, "Can't read folder %s", "Impossible de lire le r\xe9pertoire %s"},
    {191, "Warning : a Feature without a name ends the list of Features: %u Feature(s) from it on are left out",
     "Attention : une fonctionnalit\xe9 sans nom termine la liste des fonctionnalit\xe9s : %u fonctionnalit\xe9(s) \xe0 partir d'elle sont ignor\xe9" "es"},
    {192, "The text ends inside <%s>.", "Le texte se termine dans <%s>."},
    {193, "No element found.", "Aucun \xe9l\xe9ment trouv\xe9."},
    {194, "Building installation file information...", "Cr\xe9" "ation des informations du fichier d'installation..."},
    {195, "Can't start %s", "Impossible de d\xe9marrer %s"},
    {900, "usage: veldbuild list PROJECT.isf\n       veldbuild build PROJECT.isf",
     "usage : veldbuild list PROJET.isf\n        veldbuild build PROJET.isf"},
    {901, "Project", "Projet"},
    {902, "Name of the product", "Nom du produit"},
    {903, "Version", "Version"},
    {904, "Company name", "Soci\xe9t\xe9"},
    {905, "Default installation directory", "R\xe9pertoire d'installation par d\xe9" "faut"},
    {906, "Single installation EXE file name", "Nom du fichier EXE d'installation unique"},
    {907, "WEB files installation directory", "R\xe9pertoire des fichiers d'installation WEB"},
    {908, "WEB site", "Site WEB"},
    {909, "WEB path", "Chemin WEB"},
    {910, "Build", "G\xe9n\xe9ration"},
    {911, "Build single exe and web installation", "EXE unique et installation WEB"},
    {912, "Build only single exe", "EXE unique seulement"},
    {913, "Build only web installation", "Installation WEB seulement"},
    {914, "disabled", "d\xe9sactiv\xe9" "e"},
    {915, "always installed", "toujours install\xe9" "e"},
    {916, "installed by default", "install\xe9" "e par d\xe9" "faut"},
    {917, "optional", "facultative"},
    {918, "parent", "parent"},
};

// tableOf takes the entry count from the array's type, so adding a row needs no count kept by
// hand. Its result is a constant expression, so kTable is filled in before any dynamic
// initialization runs, and lookups made from other files' static initializers already see every
// row.
const TextTable kTable = tableOf(kEntries);

}  // namespace

// Hands out the one static table by reference, so a caller that searches it with lookUp itself
// sees the same rows as text and textIn; the reference stays valid for the whole run.
const TextTable& builderTexts() { return kTable; }

// lookUp scans the rows in order and returns the first with this id, so a second row with the same
// id would never be reached. Any language other than kFrench gets the English text, and an id
// missing from the table, such as 138, gives an empty string, never null. For example, textIn(144,
// kFrench) returns the French "Impossible d'ouvrir le fichier %s".
const char* textIn(int id, int language) { return lookUp(kTable, id, language); }

// Takes the process language from language(), which on its first call settles on French only when
// the user's language is French and on English otherwise, then keeps that choice until setLanguage
// changes it; a German user, for example, gets the English texts.
const char* text(int id) { return textIn(id, language()); }

}  // namespace texts
