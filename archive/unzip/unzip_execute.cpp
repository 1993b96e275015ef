// unzipExecute: the call sequence around the functions, and the engine's life cycle.
#include <stddef.h>
#include <string.h>

#include <new>

#include "archive/common/engine_threads.h"
#include "archive/common/path_text.h"
#include "archive/unzip/call.h"
#include "archive/unzip/functions.h"
#include "archive/unzip/overwrite_question.h"
#include "archive/unzip/report.h"
#include "archive/unzip/unzip.h"
#include "platform/memory.h"
#include "platform/path_shape.h"

#if defined(_WIN32) && !defined(_WIN64)
static_assert(UNZIP_GENERATION_SIZE_1 == 100, "generation 1 is 100 bytes");
static_assert(UNZIP_GENERATION_SIZE_2 == 110, "generation 2 is 110 bytes");
static_assert(UNZIP_GENERATION_SIZE_3 == 142, "generation 3 is 142 bytes");
static_assert(UNZIP_GENERATION_SIZE_4 == 170, "generation 4 is 170 bytes");
static_assert(sizeof(ZipItemInfo) == 310, "ZipItemInfo is packed");
#endif

namespace unzip {
namespace {

struct UnzipEngineContext : archive::EngineContext {
  DirectoryCache directories;  // the last archive's members, for the next call on it
};

archive::EngineThreads<UnzipEngineContext> g_threads;

// Calls live on the heap (they hold big buffers) through the engines' counted
// memory: operator new would bring the exception runtime into the installer.
Call* newCall() {
  void* memory = platform::memoryAllocate(sizeof(Call));
  return memory ? new (memory) Call() : nullptr;
}

void deleteCall(Call* call) {
  call->~Call();
  platform::memoryFree(call);
}

// The callback convention of a record size, or 0 for a size no generation has.
int conventionOf(uint32_t size) {
  static const uint32_t kSizes[4] = {UNZIP_GENERATION_SIZE_1, UNZIP_GENERATION_SIZE_2, UNZIP_GENERATION_SIZE_3,
                                     UNZIP_GENERATION_SIZE_4};
  return archive::conventionOfSize(size, kSizes);
}

// A field the caller's record holds, whatever its size says about the rest.
template <class T>
T fieldIfPresent(const UNZIPCMDSTRUCT* record, size_t offset) {
  T value{};
  if (record->structSize >= offset + sizeof(T))
    memcpy(&value, reinterpret_cast<const char*>(record) + offset, sizeof(T));
  return value;
}

bool hasDestinationShape(const char* destination) {
  char path[platform::kMaxPath];
  archive::copyRecordPath(destination, path, sizeof path);
  return platform::namesDriveOrServer(path);
}

// The checks of the record before the archive is opened.
int checkRecord(Call* call) {
  const UNZIPCMDSTRUCT& c = call->command;
  if (!c.lpszZIPFile || !*c.lpszZIPFile) return call->failure.set(UNZIP_SYNTAX, "ZIP filename not provided");
  if (c.freshenFlag && c.updateFlag)
    return call->failure.set(UNZIP_SYNTAX, "Can't freshen and update at the same time");
  if (c.freshenFlag || c.updateFlag) {
    if (!c.lpszDestination) return call->failure.set(UNZIP_SYNTAX, "Need destination path when updating or freshening");
    if (strlen(c.lpszDestination) < 2) return call->failure.set(UNZIP_SYNTAX, "Destination path not complete");
    if (!hasDestinationShape(c.lpszDestination))
      return call->failure.set(UNZIP_SYNTAX, "Destination path must include drive letter");
  }
  if (c.decryptFlag && (!c.lpszDecryptCode || strlen(c.lpszDecryptCode) > 127))
    return call->failure.set(UNZIP_SYNTAX, "Decryption key not provided, or too long");
  return 0;
}

int dispatch(Call* call) {
  switch (call->command.Function) {
    case UNZIP_COUNTALL: return countAll(call);
    case UNZIP_COUNTMATCHING: return countMatching(call);
    case UNZIP_GETINFOBYINDEX: return infoByIndex(call);
    case UNZIP_EXTRACT: return extract(call);
    default: return call->failure.set(UNZIP_SYNTAX, "Unknown function requested");
  }
}

// The call itself, on a fresh Call; the record's size has been checked.
void run(Call* call, DirectoryCache* directories) {
  if (checkRecord(call)) return;
  archive::copyRecordPath(call->command.lpszZIPFile, call->archivePath, sizeof call->archivePath);
  if (platform::fullPath(call->archivePath, call->archiveFullPath, sizeof call->archiveFullPath) != 0)
    archive::copyText(call->archivePath, call->archiveFullPath, sizeof call->archiveFullPath);
  if (call->reader.init(&call->failure)) return;
  if (call->archive.open(call->archivePath, call->archiveFullPath, call->subOption(UNZIP_ANSI_NAMES), directories,
                         &call->failure))
    return;
  dispatch(call);
}

// A failure found before the record could be taken over: reported with what the
// caller's record holds of the quiet flag and the message callback. The call lives
// on the stack (it holds no buffers yet): the failure may be that memory is short.
int32_t failEarly(const UNZIPCMDSTRUCT* record, archive::DiagnosticLog* log, int32_t code, const char* detail) {
  Call call;
  call.failure.set(code, detail);
  if (record) {
    // Quiet as the caller asked, even when the size is wrong: every generation has it.
    call.command.quietFlag = record->quietFlag;
    call.display.callback = fieldIfPresent<MessageDisplayCallback>(record, offsetof(UNZIPCMDSTRUCT, lpMessageDisplay));
    call.display.userData = fieldIfPresent<void*>(record, offsetof(UNZIPCMDSTRUCT, lpMessageDisplayData));
  }
  reportEnd(log, call);
  return code;
}

// A Call holding the caller's record of `convention`; null when memory is short.
Call* takeOver(const UNZIPCMDSTRUCT* record, int convention) {
  Call* call = newCall();
  if (!call) return nullptr;
  memcpy(&call->command, record, record->structSize);
  call->convention = convention;
  return call;
}

// Runs the call, hands its count back to the caller's record and ends it.
int32_t finish(Call* call, UNZIPCMDSTRUCT* record, DirectoryCache* directories, archive::DiagnosticLog* log) {
  run(call, directories);
  record->returnCount = call->command.returnCount;
  if (log) reportEnd(log, *call);
  const int32_t code = call->failure.code;
  deleteCall(call);
  return code;
}

}  // namespace
}  // namespace unzip

using unzip::g_threads;

int unzipEngineStartup(void* module) { return g_threads.startup(module); }
int unzipEngineAttachThread(void) { return g_threads.attach(); }
int unzipEngineDetachThread(void) { return g_threads.detach(); }
int unzipEngineShutdown(void) { return g_threads.shutdown(); }

int32_t unzipExecute(UNZIPCMDSTRUCT* record) {
  using namespace unzip;
  UnzipEngineContext* context = g_threads.currentOrCreate();
  if (!context) return UNZIP_NO_MEMORY;
  archive::BusyScope busy(context);
  if (!busy.entered()) return failEarly(record, nullptr, UNZIP_BUSY, "Re-entry not permitted");
  if (!record) return failEarly(nullptr, nullptr, UNZIP_SYNTAX, "UNZIP command structure not provided");

  const uint32_t size = record->structSize;
  const int convention = conventionOf(size);
  archive::DiagnosticLog log;
  if (fieldIfPresent<int32_t>(record, offsetof(UNZIPCMDSTRUCT, diagnosticFlag))) log.open();
  if (convention == 0) {
    if (log.isOpen()) {
      log.write("\r\n--- Varnok UnZIP Diagnostic Log [DLL/SLL] - UNZIPCMDSTRUCT as received ---\r\n");
      log.bytes(record, size < sizeof(UNZIPCMDSTRUCT) ? size : sizeof(UNZIPCMDSTRUCT));
    }
    return failEarly(record, &log, UNZIP_SYNTAX, "UNZIPCMDSTRUCT Size is incorrect.");
  }
  Call* call = takeOver(record, convention);
  if (!call) return failEarly(record, &log, UNZIP_NO_MEMORY, "Error allocating memory from local heap");
  call->display.callback = call->command.lpMessageDisplay;
  call->display.userData = call->command.lpMessageDisplayData;
  call->askOverwrite = askAboutExisting;
  if (log.isOpen()) logRecord(&log, *call, size);
  return finish(call, record, &context->directories, &log);
}

int32_t unzipExecuteSilently(UNZIPCMDSTRUCT* record) {
  using namespace unzip;
  UnzipEngineContext* context = g_threads.currentOrCreate();
  if (!context) return UNZIP_NO_MEMORY;
  archive::BusyScope busy(context);
  if (!busy.entered()) return UNZIP_BUSY;
  if (!record) return UNZIP_SYNTAX;
  const int convention = conventionOf(record->structSize);
  if (convention == 0) return UNZIP_SYNTAX;
  Call* call = takeOver(record, convention);
  if (!call) return UNZIP_NO_MEMORY;
  call->command.quietFlag = 1;
  return finish(call, record, &context->directories, nullptr);
}
