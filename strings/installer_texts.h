// Every text the installer shows from its code, by id, in English (language 9) and
// French (language 12): the installer's string table (installer_texts.cpp), looked up
// as the builder's is.
#pragma once

#include "strings/text_table.h"

// Ids of the installer's strings.
enum InstallerText {
  kInstallerTextInternetInit = 1,
  kInstallerTextConnecting = 3,  // "Connecting Internet server..."
  kInstallerTextReadingInfo = 4,
  kInstallerTextCannotDownload = 5,  // "Cannot download file %s"
  kInstallerTextFilesCorrupted = 6,  // "Installation files %s bad or corrupted"
  kInstallerTextNoMemory = 7,  // "Memory allocation error"
  kInstallerTextSizeError = 8,  // "File size error on %s"
  kInstallerTextCannotCreate = 9,  // "Cannot create file %s"
  kInstallerTextCannotWrite = 10,  // "Cannot write %s"
  kInstallerTextCannotUnzip = 11,  // "Cannot unzip file %s (%s) (error %d)"
  kInstallerTextCannotOpen = 12,  // "Cannot open file %s for reading"
  kInstallerTextCannotRead = 13,  // "Cannot read file %s"
  kInstallerTextTitle = 14,  // "Installing %s %s (c) %s"
  kInstallerTextWaitingChoice = 15,  // "Wating user choice..."
  kInstallerTextAborted = 16,  // "Installation aborted by user."
  kInstallerTextFeatures = 17,  // "Features"
  kInstallerTextSize = 18,  // "Size"
  kInstallerTextCannotWriteFile = 19,  // "Cannot write file %s"
  kInstallerTextReallyCancel = 20,
  kInstallerTextDiskSpace = 22,  // "Necessary disk space : %s"
  kInstallerTextDownloading = 23,  // "Downloading files..."
  kInstallerTextSearching = 24,  // "Searching for already installed files..."
  kInstallerTextUnzipping = 25,  // "Unziping files..."
  kInstallerTextAnalysing = 26,  // "Analysing zip file..."
  kInstallerTextWritingZip = 27,  // "Writing zip file..."
  kInstallerTextProcessingList = 28,  // "Processing files list..."
  kInstallerTextDone = 29,  // "Done."
  kInstallerTextDeleting = 30,  // "Deleting files..."
  kInstallerTextFinal = 31,  // "Final process..."
  kInstallerTextInstallationDone = 32,  // "Installation done."
  kInstallerTextUpToDate = 33,  // "Up to date"
  kInstallerTextNotInstalled = 34,  // "Not yet installed"
  kInstallerTextMustUpdate = 35,  // "Must be updated"
  kInstallerTextCurrent = 36,  // "Current installation"
  kInstallerTextUpgradeWarning = 37,
  kInstallerTextReallyUninstall = 38,  // "Do you really want to uninstall %s ?"
  kInstallerTextChecking = 39,  // "Checking..."
  kInstallerTextDoneRestart = 40,  // "Installation done. "
  kInstallerTextCannotLoad = 41,  // "Cannot load library %s"
  kInstallerTextRefusedFolder = 42,  // "%s cannot be an installation folder..."
  kInstallerTextBadSwitch = 43,  // "Unknown command line switch: %s"
  kInstallerTextAlreadyRunning = 44,  // "Another installation is running."
  kInstallerTextWebAddress = 200,  // "Web address:"
  kInstallerTextWebPath = 201,     // "Web path:"
};

namespace texts {

// The installer's table.
const TextTable& installerTexts();
// The installer's text with that id in the current language, or "" when there is none.
const char* installerText(int id);

}  // namespace texts
