// The entry points: the per-thread lifecycle and zipExecute with its call order.
#include <stddef.h>

#include <new>

#include "archive/common/engine_threads.h"
#include "archive/common/message_display.h"
#include "archive/common/path_text.h"
#include "archive/zip/zip_call.h"
#include "archive/zip/zip_command.h"
#include "archive/zip/zip_context.h"
#include "archive/zip/zip_log.h"
#include "archive/zip/zip_operation.h"
#include "archive/zip/zip_record.h"
#include "archive/zip/zip_texts.h"

using zipengine::Call;
using zipengine::ZipEngineContext;

namespace {

archive::EngineThreads<ZipEngineContext> g_threads;

constexpr size_t kMaxArchivePath = 2048;
constexpr size_t kMaxProgressTitle = 299;

// The options this system never sets and the engine does not implement.
bool refusedOptions(const ZIPCOMMAND& r) {
  return r.fixFlag || r.fixHarderFlag || r.includeVolumeFlag || r.deleteOriginalFlag || r.growExistingFlag ||
         r.convertLFtoCRLFFlag || r.addCommentFlag || r.afterDateFlag || r.oldAsLatestFlag ||
         r.includeOnlyFollowingFlag || r.excludeFollowingFlag || r.encryptFlag || r.wMultiVolControl ||
         (r.wZipSubOptions & (ZSO_EXTERNAL_PROGRESS | ZSO_ACTIVITY_LOG)) || r.lpRenameProc || r.LargeZIPFilesFlag ||
         r.pulFileSizeArray || r.lpRenameProcEX;
}

// Checks the record's archive path, function and options and turns them into the
// call's settings. 0, or 16 for a record the engine cannot run.
int decodeRecord(Call& call) {
  const ZIPCOMMAND& r = call.record;
  zipengine::Settings& s = call.settings;
  if (r.Function != ZIP_MEMTOMEM && !r.lpszZIPFile) return call.fail(ZIP_ERR_PARMS);
  char path[kMaxArchivePath + 1];
  archive::copyRecordPath(r.lpszZIPFile, path, sizeof path);
  s.archivePath = path;
  s.relativePaths = (r.wZipSubOptions & ZSO_RELATIVE_PATHS) != 0;
  s.minorCancel = (r.wZipSubOptions & ZSO_MINOR_CANCEL) != 0;
  s.ansiNames = (r.wZipSubOptions & ZSO_ANSI_NAMES) != 0;
  char title[kMaxProgressTitle + 1];
  archive::copyText(r.lpszExtProgTitle ? r.lpszExtProgTitle : call.text(zipengine::kTextProgressTitle).c_str(), title,
                    sizeof title);
  s.progressTitle = title;

  if (r.Function < ZIP_FRESHEN || r.Function > ZIP_MEMTOFILE) return call.fail(ZIP_ERR_PARMS);
  if (r.Function == ZIP_MEMTOFILE && (!r.lpszItemList || !*r.lpszItemList || !r.lpCallbackStruct))
    return call.fail(ZIP_ERR_PARMS);
  // The memory functions are not part of this engine.
  if (r.Function == ZIP_MEMTOMEM || r.Function == ZIP_MEMTOFILE) return call.fail(ZIP_ERR_PARMS);
  if (r.Function == ZIP_DELETE && (r.deleteOriginalFlag || r.recurseFlag || r.encryptFlag || r.addCommentFlag))
    return call.fail(ZIP_ERR_PARMS, call.text(zipengine::kTextDetailDeleteOptions));
  if (refusedOptions(r)) return call.fail(ZIP_ERR_PARMS);

  int factor = r.compFactor < 0 ? 0 : r.compFactor > ZIP_FACTOR_MAX ? ZIP_FACTOR_MAX : r.compFactor;
  // zlib cannot write Deflate64.
  if (factor >= ZIP_FACTOR_DEFLATE64) return call.fail(ZIP_ERR_PARMS);
  s.level = factor;
  if (r.dontCompressTheseSuffixesFlag) s.storeSuffixes = r.lpszStoreSuffixes ? r.lpszStoreSuffixes : "";
  // At level 9 every file is offered to deflate, whatever its suffix.
  s.storeSuffixesInForce = factor != ZIP_FACTOR_BEST;
  s.recurse = r.recurseFlag != 0;
  s.storePaths = !r.noDirectoryNamesFlag;
  s.directoryEntries = !r.noDirectoryEntriesFlag;
  s.includeHidden = r.includeSysHiddenFlag != 0;
  s.dosify = (r.dosifyFlag & 1) != 0;
  if (r.pathForTempFlag) {
    if (!r.lpszTempPath || !*r.lpszTempPath) return call.fail(ZIP_ERR_PARMS);
    archive::copyRecordPath(r.lpszTempPath, path, sizeof path);
    s.tempDirectory = path;
  }
  return 0;
}

int runCall(Call& call) {
  if (int result = decodeRecord(call)) return result;
  return zipengine::runArchiveOperation(call);
}

int execute(ZipEngineContext* context, const ZIPCOMMAND* command) {
  const bool logOn = zipengine::fieldIfPresent(command, offsetof(ZIPCOMMAND, diagnosticLogFlag)) != 0;
  ZIPCOMMAND full;
  const bool known = zipengine::copyRecord(command, &full);
  if (!known) {
    // Only what an unknown record surely holds is read: its quiet flag.
    full.quietFlag = zipengine::fieldIfPresent(command, offsetof(ZIPCOMMAND, quietFlag));
  }
  Call call(full, known ? zipengine::conventionOfSize(full.structSize) : 0, context);
  int result = 0;
  try {
    context->settings = zipengine::Settings();
    if (logOn) call.log.open(call.text(zipengine::kTextLogName).c_str());
    if (!known) {
      if (call.log.isOpen() && command) {
        size_t size = command->structSize < sizeof(ZIPCOMMAND) ? command->structSize : sizeof(ZIPCOMMAND);
        zipengine::logRawRecord(call, command, size);
      }
      result = ZIP_ERR_PARMS;
    } else {
      if (call.log.isOpen()) zipengine::logRecord(call);
      result = runCall(call);
    }
  } catch (const std::bad_alloc&) {
    result = call.fail(ZIP_ERR_MEMORY);
  } catch (...) {
    result = call.fail(ZIP_ERR_LOGIC);
  }
  try {
    result = call.finish(result);
  } catch (...) {
  }
  // The entry list kept by a ZIP_ADD lives only until a call that does not succeed.
  if (result != 0) context->cache.clear();
  return result;
}

// The answer to a second call on a thread whose call is still running: code 1,
// shown unless the new record asks for quiet.
int reportBusy(const ZIPCOMMAND* command) {
  ZIPCOMMAND full;
  if (!zipengine::copyRecord(command, &full))
    full.quietFlag = zipengine::fieldIfPresent(command, offsetof(ZIPCOMMAND, quietFlag));
  if (!full.quietFlag) {
    archive::MessageDisplay display;
    display.callback = full.lpMessageDisplay;
    display.userData = full.lpMessageDisplayData;
    display.pump = !(full.wZipSubOptions & ZSO_NO_MESSAGE_PUMP);
    char text[archive::kMessageTextSize];
    size_t length = archive::copyText(zipengine::builtinText(zipengine::kTextErrorBase + ZIP_ERR_BUSY), text,
                                      sizeof text - 1);
    text[length] = '\n', text[length + 1] = '\0';
    archive::showMessage(display, archive::kMessageError, MB_OK | MB_ICONSTOP, ZIP_ERR_BUSY, 0, text,
                         zipengine::builtinText(zipengine::kTextCaptionError));
  }
  return ZIP_ERR_BUSY;
}

}  // namespace

extern "C" {

int zipEngineStartup(void* module) { return g_threads.startup(module); }

int zipEngineAttachThread(void) { return g_threads.attach(); }

int zipEngineDetachThread(void) { return g_threads.detach(); }

int zipEngineShutdown(void) { return g_threads.shutdown(); }

int32_t zipExecute(const ZIPCOMMAND* command) {
  ZipEngineContext* context = g_threads.currentOrCreate();
  if (!context) return ZIP_ERR_MEMORY;
  archive::BusyScope busy(context);
  if (!busy.entered()) return reportBusy(command);
  return execute(context, command);
}

}  // extern "C"
