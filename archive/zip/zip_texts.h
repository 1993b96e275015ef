// Every text the zip engine uses, by its fixed key. The text of error code n has key
// 256 + n; the others follow. Texts are fetched through the call's lookup (zip_call.h),
// which lets a caller's message display callback replace them.
#pragma once

namespace zipengine {

enum TextKey {
  kTextErrorBase = 256,  // + code, 0..21
  kTextCaptionError = 300,
  kTextCaptionWarning,
  kTextCaptionFileReady,
  kTextCaptionSkipping,
  kTextCaptionRequest,
  kTextCaptionAlert,
  kTextProcessingList = 320,   // "Processing Item List... Please wait."
  kTextItemOfCount,            // "Item %d of %d"
  kTextProgressTitle,          // "Compress Progress"
  kTextNameNotMatched = 340,   // warnings, followed by a name
  kTextCouldNotOpen,
  kTextCopyingOver,
  kTextZipFileEmpty,
  kTextLeftAs,
  kTextDetailProcessing = 360, // details of the final error
  kTextDetailAboutToZip,
  kTextDetailCopying,
  kTextDetailReplacing,
  kTextDetailTempName,
  kTextDetailInvalidDate,
  kTextDetailDeleteOptions,
  kTextDetailPassword,
  kTextDetailAdding,
  kTextDetailCantRewrite,
  kTextDetailTooLarge,
  kTextReaderBase = 380,       // the archive reader's messages (central_directory.h)
  kTextLogName = 400,          // "ARCDIAG.LOG"
  kTextLogHeader,              // "--- Varnok ZIP Diagnostic Log [DLL/SLL] - %s ---\r\n"
  kTextLogVersion,             // "Version: 5.00.03 - %s  %s"
};

// The built-in English text of a key, or "" when there is none.
const char* builtinText(int key);

}  // namespace zipengine
