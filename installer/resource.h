// Resource ids of veldsetup, in its resource file and in the tests that drive its windows.
#pragma once

#define IDD_PROGRESS 102      // the progress window that owns the run
#define IDD_INITIALIZING 149  // the box shown while the program starts
#define IDC_STATUS 1001         // status line
#define IDC_BAR_CURRENT 1002    // progress bar of the current step
#define IDC_BAR_TOTAL 1003      // progress bar of the whole run
#define IDC_PROGRESS_TEXT 1004  // "%8u/%u Kb" during a download
#define IDC_TOTAL_LABEL 1010    // "Total progression"
#define IDC_INITIALIZING_TEXT 1011

// The installation options dialog.
#define IDD_OPTIONS 129
#define IDC_OPTIONS_UNINSTALL 4
#define IDC_OPTIONS_DIRECTORY 1005
#define IDC_OPTIONS_FEATURES 1006
#define IDC_OPTIONS_BROWSE 1007
#define IDC_OPTIONS_DISK_SPACE 1009
#define IDC_OPTIONS_LANGUAGE 1011
#define IDC_OPTIONS_DIRECTORY_LABEL 1012
#define IDC_OPTIONS_LANGUAGE_LABEL 1013
