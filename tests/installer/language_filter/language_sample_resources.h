// The resources that every language of the samples has, with that language's texts:
// a string table, a dialog, a version resource, a named resource of a standard type and
// a numbered one of a type named by text.
#define SAMPLE_LANGUAGE(hello, goodbye, label, description, greeting, payload) \
  STRINGTABLE { 1, hello 2, goodbye } \
  100 DIALOGEX 0, 0, 160, 40 \
  STYLE DS_SETFONT | WS_POPUP | WS_CAPTION \
  FONT 8, "MS Shell Dlg" \
  { LTEXT label, 200, 4, 4, 150, 10 } \
  1 VERSIONINFO FILEVERSION 1, 0, 0, 0 PRODUCTVERSION 1, 0, 0, 0 \
  { BLOCK "StringFileInfo" { BLOCK "000004B0" { VALUE "FileDescription", description } } \
    BLOCK "VarFileInfo" { VALUE "Translation", 0, 1200 } } \
  GREETING RCDATA { greeting } \
  5 PAYLOAD { payload }
