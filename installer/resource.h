// Resource ids of veldsetup, in its resource file and in the tests that drive its window.
#pragma once

#define IDD_MAIN 100          // the main window: a dialog titled "VeldSetup"
#define IDT_WEB_ADDRESS 1001  // static text: the web address written into the image
#define IDT_WEB_PATH 1002     // static text: the web path written into the image
#define IDT_WEB_ADDRESS_LABEL 1003  // its label, from the installer's string table
#define IDT_WEB_PATH_LABEL 1004

// The installation options dialog (options.rc) and its pictures.
#define IDD_OPTIONS 129
#define IDI_MARK_SELECTED 132
#define IDI_MARK_NOT_SELECTED 133
#define IDI_MARK_FIXED 134
#define IDI_FLAG_FRENCH 138
#define IDI_FLAG_ENGLISH 139
#define IDI_FLAG_SPANISH 140
#define IDI_FLAG_GERMAN 141
#define IDI_FLAG_SWEDISH 142
#define IDI_FLAG_ITALIAN 149
#define IDI_FLAG_CHINESE 150
#define IDI_FLAG_JAPANESE 151
#define IDC_OPTIONS_UNINSTALL 4
#define IDC_OPTIONS_DIRECTORY 1005
#define IDC_OPTIONS_FEATURES 1006
#define IDC_OPTIONS_BROWSE 1007
#define IDC_OPTIONS_DISK_SPACE 1009
#define IDC_OPTIONS_LANGUAGE 1011
#define IDC_OPTIONS_DIRECTORY_LABEL 1012
#define IDC_OPTIONS_LANGUAGE_LABEL 1013
