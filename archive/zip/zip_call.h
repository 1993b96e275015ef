// One running zipExecute call: its record, its options, and how it talks to the
// caller: status callbacks, warnings, the final error with the first-report rule, and
// the diagnostic log.
#pragma once
#include <stdint.h>

#include <string>

#include "archive/common/diagnostic_log.h"
#include "archive/common/first_failure.h"
#include "archive/common/message_display.h"
#include "archive/zip/zip_command.h"
#include "archive/zip/zip_context.h"

namespace zipengine {

// Room for a path the engine works on after the text that introduces it.
constexpr size_t kFailureDetailSize = 8192;

class Call {
 public:
  Call(const ZIPCOMMAND& record, int convention, ZipEngineContext* context);

  const ZIPCOMMAND& record;
  const int convention;
  ZipEngineContext& context;
  Settings& settings;
  bool quiet;
  archive::MessageDisplay display;
  archive::DiagnosticLog log;

  // A text by key, offered to the message display callback first.
  std::string text(int key) const;

  // Major status: the text and percent, remembered for the polls. True when the
  // caller asked to cancel (convention 200 and later).
  bool majorStatus(const std::string& text, uint32_t percent);
  // Calls the major callback again with the last text and percent; a cancel answer
  // sets the cancel flag.
  void pollMajor();
  // Minor status; with ZSO_MINOR_CANCEL a cancel answer sets the cancel flag.
  void minorStatus(const std::string& name, uint32_t percent);
  bool cancelled() const { return cancelled_; }

  // A warning (type 12) unless quiet: the text of key followed by subject.
  void warn(int key, const std::string& subject = std::string());
  void warnText(const std::string& message);
  // Reports a failure. Only the first report of a call counts: the result is the
  // code of that first report, and its detail is the one shown at the end.
  int fail(int code, const std::string& detail = std::string());
  // Ends the call with code: a non-zero result (the first report's, if any) is logged
  // and shown as the final error unless quiet. Returns the call's result.
  int finish(int code);

 private:
  bool cancelled_ = false;
  std::string majorText_;
  uint32_t majorPercent_ = 0;
  archive::FirstFailure<kFailureDetailSize> first_;
};

}  // namespace zipengine
