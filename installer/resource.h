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
