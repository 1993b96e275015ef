/*
 * Writes the diagnostic log of one call through call.log. logHeader starts on a fresh line and
 * fills the version text with the local date and time, then puts that into the header text.
 * logRecord follows the header with every ZIPCOMMAND field in declaration order, then the list of
 * volume sizes. logRawRecord follows the header with the record's bytes instead, for a record that
 * cannot be read field by field.
 */
#include "archive/zip/zip_log.h"

#include <string>

#include "archive/common/diagnostic_log.h"
#include "archive/zip/zip_texts.h"

namespace zipengine {

namespace {

// Lengths passed to stringField: the item list gets the longest allowance, paths and the
// pattern-like texts (comment, date, include, exclude, suffixes) get shorter ones.
constexpr size_t kItemListCut = 20000;
constexpr size_t kPathCut = 2048;
constexpr size_t kPatternCut = 4096;
// Stops the volume loop even when the caller's size array has no zero entry.
constexpr size_t kMaxVolumes = 256;  // the list is the caller's; never read without end

// Replaces only the first occurrence. Calling it twice in a row therefore fills successive "%s"
// placeholders in order. Text without `what` comes back unchanged.
std::string replaceFirst(std::string text, const char* what, const std::string& with) {
  size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, std::char_traits<char>::length(what), with);
  return text;
}

}  // namespace

void logHeader(Call& call) {
  char date[11], time[9];
  archive::DiagnosticLog::dateAndTime(date, time);
  // The inner call puts the date into the first "%s" and the outer call puts the time into the
  // next one, so a version text "V %s %s" becomes "V <date> <time>".
  std::string version = replaceFirst(replaceFirst(call.text(kTextLogVersion), "%s", date), "%s", time);
  call.log.write("\r\n");
  call.log.write(replaceFirst(call.text(kTextLogHeader), "%s", version).c_str());
}

void logRecord(Call& call) {
  const ZIPCOMMAND& r = call.record;
  archive::DiagnosticLog& log = call.log;
  logHeader(call);
  log.field("structSize", static_cast<int32_t>(r.structSize));
  log.field("Function", r.Function);
  log.stringField("lpszZIPFile", r.lpszZIPFile, kPathCut);
  log.stringField("lpszItemList", r.lpszItemList, kItemListCut);
  // Function pointers are cast to const void* so pointerField prints them in hexadecimal like the
  // data pointers.
  log.pointerField("lpMajorStatus", reinterpret_cast<const void*>(r.lpMajorStatus));
  log.pointerField("lpMajorUserData", r.lpMajorUserData);
  log.pointerField("lpMinorStatus", reinterpret_cast<const void*>(r.lpMinorStatus));
  log.pointerField("lpMinorUserData", r.lpMinorUserData);
  log.field("dosifyFlag", r.dosifyFlag);
  log.field("recurseFlag", r.recurseFlag);
  log.field("compFactor", r.compFactor);
  log.field("quietFlag", r.quietFlag);
  log.field("pathForTempFlag", r.pathForTempFlag);
  log.stringField("lpszTempPath", r.lpszTempPath, kPathCut);
  log.field("fixFlag", r.fixFlag);
  log.field("fixHarderFlag", r.fixHarderFlag);
  log.field("includeVolumeFlag", r.includeVolumeFlag);
  log.field("deleteOriginalFlag", r.deleteOriginalFlag);
  log.field("growExistingFlag", r.growExistingFlag);
  log.field("noDirectoryNamesFlag", r.noDirectoryNamesFlag);
  log.field("convertLFtoCRLFFlag", r.convertLFtoCRLFFlag);
  log.field("addCommentFlag", r.addCommentFlag);
  log.stringField("lpszComment", r.lpszComment, kPatternCut);
  log.field("afterDateFlag", r.afterDateFlag);
  log.stringField("lpszDate", r.lpszDate, kPatternCut);
  log.field("oldAsLatestFlag", r.oldAsLatestFlag);
  log.field("includeOnlyFollowingFlag", r.includeOnlyFollowingFlag);
  log.stringField("lpszIncludeFollowing", r.lpszIncludeFollowing, kPatternCut);
  log.field("excludeFollowingFlag", r.excludeFollowingFlag);
  log.stringField("lpszExludeFollowing", r.lpszExludeFollowing, kPatternCut);
  log.field("noDirectoryEntriesFlag", r.noDirectoryEntriesFlag);
  log.field("includeSysHiddenFlag", r.includeSysHiddenFlag);
  log.field("dontCompressTheseSuffixesFlag", r.dontCompressTheseSuffixesFlag);
  log.stringField("lpszStoreSuffixes", r.lpszStoreSuffixes, kPatternCut);
  log.field("diagnosticLogFlag", r.diagnosticLogFlag);
  log.field("encryptFlag", r.encryptFlag);
  // The password stays out of the log.
  log.pointerField("lpszEncryptCode", r.lpszEncryptCode);
  log.pointerField("lpMessageDisplay", reinterpret_cast<const void*>(r.lpMessageDisplay));
  log.pointerField("lpMessageDisplayData", r.lpMessageDisplayData);
  log.wordField("wMultiVolControl", r.wMultiVolControl);
  log.wordField("wZipSubOptions", r.wZipSubOptions);
  log.pointerField("lpCallbackStruct", r.lpCallbackStruct);
  log.field("lResv2", r.lResv2);
  log.pointerField("lpRenameProc", r.lpRenameProc);
  log.pointerField("lpRenameUserData", r.lpRenameUserData);
  log.stringField("lpszExtProgTitle", r.lpszExtProgTitle, kPathCut);
  log.pointerField("lpMemBlock", r.lpMemBlock);
  log.field("lMemBlockSize", r.lMemBlockSize);
  log.field("LargeZIPFilesFlag", r.LargeZIPFilesFlag);
  log.pointerField("pulFileSizeArray", r.pulFileSizeArray);
  log.field("lZipSubOptions2", r.lZipSubOptions2);
  log.field("lMemBlockSizeH", r.lMemBlockSizeH);
  log.pointerField("lpRenameProcEX", r.lpRenameProcEX);
  log.field("lResv6", r.lResv6);
  log.field("lResv7", r.lResv7);
  log.field("lResv8", r.lResv8);
  std::string volumes;
  // Stops at a null array, at the first zero size, or after kMaxVolumes entries. Each size is
  // written in brackets, separated by commas: sizes 1000 and 2000 give "[1000],[2000]".
  for (size_t i = 0; r.pulFileSizeArray && i < kMaxVolumes && r.pulFileSizeArray[i]; ++i)
    volumes += (i ? ",[" : "[") + std::to_string(r.pulFileSizeArray[i]) + "]";
  // A blank line always closes the record, even when there is no volume list.
  log.write((volumes + "\r\n\r\n").c_str());
}

// The caller supplies size because structSize names no known generation.
void logRawRecord(Call& call, const void* record, size_t size) {
  logHeader(call);
  call.log.bytes(record, size);
  call.log.write("\r\n");
}

}  // namespace zipengine
