/*
 * Maps each text key to the zip engine's built-in English text. Error texts sit in an array
 * indexed by error code, so their key is kTextErrorBase plus the array position. Every other text
 * is a key-and-text pair in a second table that builtinText searches in order. The reader's
 * messages are keyed as kTextReaderBase plus the reader's own code. Several texts are printf
 * formats whose values the caller supplies.
 */
#include "archive/zip/zip_texts.h"

#include "archive/zip/central_directory.h"

namespace zipengine {

namespace {

// Indexed by error code, so an entry's position is its code: inserting or reordering entries
// changes the text of every later code.
const char* const kErrorTexts[] = {
    "",  // 0: success is not reported
    "Busy, can't re-enter now",
    "Unexpected end of Zip file",
    "Zip file structure invalid",
    "Out of memory",
    "Internal logic error",
    "Entry too big to split",
    "Invalid comment format",
    "Zip file invalid or insufficient memory",
    "Operation interrupted by application",
    "Temporary file failure",
    "Input file read failure",
    "Nothing to do!",
    "Missing or empty Zip file",
    "Output file write failure, possible disk full",
    "Could not create output file",
    "Invalid control parameters",
    "Could not complete operation",
    "File not found or no read permission",
    "Media Error Encountered",
    "Invalid Multi-Volume control parameters",
    "Improper use of Multi-Volume Zip file",
};

// One entry of the searched table, pairing a fixed TextKey value with its text.
struct Keyed {
  int key;
  const char* text;
};

// Searched from the top, so entries may appear in any order; with a duplicated key only the first
// entry is ever returned.
const Keyed kTexts[] = {
    {kTextCaptionError, "Varnok ZIP Error"},
    {kTextCaptionWarning, "Varnok ZIP Warning"},
    {kTextCaptionFileReady, "Varnok ZIP File Ready"},
    {kTextCaptionSkipping, "Varnok ZIP Skipping File"},
    {kTextCaptionRequest, "Varnok ZIP Request"},
    {kTextCaptionAlert, "Varnok ZIP Alert"},
    {kTextProcessingList, "Processing Item List... Please wait."},
    {kTextItemOfCount, "Item %d of %d"},
    {kTextProgressTitle, "Compress Progress"},
    {kTextNameNotMatched, "name not matched: "},
    {kTextCouldNotOpen, "could not open for reading: "},
    {kTextCopyingOver, "could not open for reading, will just copy entry over: "},
    {kTextZipFileEmpty, "zip file empty"},
    {kTextLeftAs, "new zip file left as: "},
    {kTextDetailProcessing, "was processing list of files"},
    {kTextDetailAboutToZip, "was about to zip "},
    {kTextDetailCopying, "was copying "},
    {kTextDetailReplacing, "was replacing the original zip file"},
    {kTextDetailTempName, "allocating temp filename"},
    {kTextDetailInvalidDate, "invalid date"},
    {kTextDetailDeleteOptions, "invalid option(s) used with ZIP_DELETE"},
    {kTextDetailPassword, "was getting encryption password"},
    {kTextDetailAdding, "was adding files to zip file"},
    {kTextDetailCantRewrite, "can't rewrite method"},
    {kTextDetailTooLarge, "file or archive too large without ZIP64: "},
    {kTextReaderBase + kReaderMissingEnd, "ZIP file error... missing end signature"},
    {kTextReaderBase + kReaderCentralStart, "central dir start is incorrect"},
    {kTextReaderBase + kReaderCentralSize, "central dir size is incorrect"},
    {kTextReaderBase + kReaderWrongCount, "wrong count in end of central dir"},
    {kTextReaderBase + kReaderMultipleDisks, "multiple disk information ignored"},
    {kTextReaderBase + kReaderPreamble, " has a preamble of %ld bytes"},
    {kTextReaderBase + kReaderGarbageAtEnd, "garbage at end of zip file ignored"},
    {kTextReaderBase + kReaderNoDescriptor, "extended local hdr not found for "},
    {kTextReaderBase + kReaderBadDescriptor, "bad extended local hdr for "},
    {kTextReaderBase + kReaderBadLocalOffset, "local offset in central hdr incorrect for "},
    {kTextReaderBase + kReaderNamesDiffer, "names differ in local and cnetral hdrs for "},
    {kTextReaderBase + kReaderZeroLengthName, "zero-length name for entry #"},
    {kTextReaderBase + kReaderTruncated, "unexpected end of zip file reading "},
    {kTextLogName, "ARCDIAG.LOG"},
    {kTextLogHeader, "--- Varnok ZIP Diagnostic Log [DLL/SLL] - %s ---\r\n"},
    {kTextLogVersion, "Version: 5.00.03 - %s  %s"},
};

}  // namespace

// Tries the error array first and falls back to the keyed table, so a key in the error range is
// never looked up in kTexts.
const char* builtinText(int key) {
  // For example, key 258 gives code 2 ("Unexpected end of Zip file"), and key 300 gives code 44,
  // which is past the array and so goes on to the search.
  int code = key - kTextErrorBase;
  // The bound is the array's entry count, so a text appended to kErrorTexts becomes reachable with
  // no other change; a negative code (key below 256) falls through.
  if (code >= 0 && code < static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0])) return kErrorTexts[code];
  // Linear scan over the whole table; the first entry with an equal key wins.
  for (const Keyed& keyed : kTexts)
    if (keyed.key == key) return keyed.text;
  // Unknown keys get the empty text rather than null, so callers can print the result directly.
  return "";
}

}  // namespace zipengine
