// Resource ids of veldsetup, in its resource file and in the tests that drive its window.
#pragma once

#define IDD_MAIN 100          // the main window: a dialog titled "VeldSetup"
#define IDT_WEB_ADDRESS 1001  // static text: the web address written into the image
#define IDT_WEB_PATH 1002     // static text: the web path written into the image
#define IDT_WEB_ADDRESS_LABEL 1003  // its label, from the installer's string table
#define IDT_WEB_PATH_LABEL 1004
