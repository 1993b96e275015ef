// Every text the builder shows, by resource id, in English (language 9) and French
// (language 12): the builder's string table (builder_texts.cpp). The Windows dialogs
// use the same ids; code asks for a text by id and never spells a message itself.
#pragma once

#include "strings/text_table.h"

namespace texts {

// The builder's table.
const TextTable& builderTexts();
// The builder's text with that id in the current language, or "" when there is none.
const char* text(int id);
// The builder's text in a given language (French for kFrench, else English).
const char* textIn(int id, int language);

}  // namespace texts

// Ids of the builder's strings.
enum BuilderText {
  kTextTabComponents = 130,      // "Components"
  kTextTabInformations = 131,    // "Informations"
  kTextLanguagesCount = 132,     // "Languages (%u)"
  kTextFeaturesCount = 133,      // "Features (%u)"
  kTextFilesCount = 134,         // "Files (%u)"
  kTextLanguageTable = 135,      // "English/US=1;French=5;..."
  kTextHelpMissing = 136,
  kTextTabBuild = 137,           // "Build"
  kTextNoName = 139,             // "( noname )"
  kTextOpenTitle = 140,
  kTextSaveTitle = 141,
  kTextIsfFilter = 142,          // "ISF files (*.isf)"
  kTextLoading = 143,            // "Loading ISF file..."
  kTextCantOpen = 144,           // "Can't open file %s"
  kTextCantAllocate = 145,       // "Can't allocate memory"
  kTextCantRead = 146,           // "Can't read file %s"
  kTextBadFormat = 147,          // "Can't read file %s, bad format"
  kTextSaveModifications = 148,  // "Save modifications ?"
  kTextSaving = 149,             // "Saving ISF file..."
  kTextCantCreate = 150,         // "Can't create file %s"
  kTextCantWrite = 151,          // "Can't write file %s"
  kTextInternalError = 152,      // "Internal error"
  kTextReallyDelete = 153,       // "Do you really want to delete ?"
  kTextNoParent = 154,           // "<no parent (root)>"
  kTextSelectFile = 155,         // "Select a file"
  kTextAllFilesFilter = 156,     // "All files (*.*)"
  kTextErasing = 157,            // "Erasing old files..."
  kTextBuilding = 158,           // "Building..."
  kTextGetFileTimeError = 159,   // "GetFileTime error %s"
  kTextProcessingFeature = 161,  // "Processing feature %u - %s - parent=%d..."
  kTextBuildingZip = 162,        // "Building zip file %s - (path=%s) ..."
  kTextNoFile = 163,             // "Warning : no file"
  kTextCancelled = 164,          // "Cancel by user"
  kTextZipError = 165,           // "Error while creating zip file %s"
  kTextBuildingFile = 166,       // "Building %s..."
  kTextStartingZips = 167,       // "Starting the build of zip files..."
  kTextSettingMissing = 168,     // "Parsing error : %s missing"
  kTextBuildingList = 169,       // "Building files list..."
  kTextDone = 170,               // "Done : success."
  kTextStartingExe = 171,        // "Starting the build of single EXE file %s..."
  kTextAddingToExe = 172,        // "Adding file %s to exe file..."
  // Refusals of the build, before anything is erased or written.
  kTextNoOutputDirectory = 180,
  kTextOutputIsRoot = 181,
  kTextOutputHoldsSource = 182,
  kTextOutputInsideGroup = 183,
  kTextValueHasComma = 184,
  kTextNameTooLong = 185,
  kTextSingleExeInOutput = 186,
  kTextSameNameOnWindows = 187,
  kTextSingleExeIsPackageFile = 188,
  kTextNoSingleExe = 189,
  // What the build or the project's load cannot take, and why.
  kTextCantReadFolder = 190,
  kTextFeaturesLeftOut = 191,
  kTextTextEndsInside = 192,
  kTextNoElement = 193,
  kTextBuildingHeader = 194,     // "Building installation file information..."
  kTextCantStart = 195,          // "Can't start %s"

  // The command line's own texts.
  kTextCliUsage = 900,
  kTextCliProject = 901,
  kTextCliProductName = 902,
  kTextCliVersion = 903,
  kTextCliCompany = 904,
  kTextCliInstallPath = 905,
  kTextCliSetupFile = 906,
  kTextCliWebFiles = 907,
  kTextCliWebSite = 908,
  kTextCliWebPath = 909,
  kTextCliBuild = 910,
  kTextCliBuildBoth = 911,
  kTextCliBuildExe = 912,
  kTextCliBuildWeb = 913,
  kTextCliDisabled = 914,
  kTextCliAlways = 915,
  kTextCliByDefault = 916,
  kTextCliOptional = 917,
  kTextCliParent = 918,
};
