/*
 * Carries one call's link to the caller: texts come through the message display callback with
 * built-in fallbacks, status reports go to the major and minor callbacks and may set the cancel
 * flag, and warnings are shown unless quiet. fail records failures, and finish reports only the
 * first of them. The major text and percent are kept so pollMajor can repeat the last report
 * during long work.
 */
#include "archive/zip/zip_call.h"

#include "archive/zip/zip_texts.h"

namespace zipengine {

Call::Call(const ZIPCOMMAND& record_, int convention_, ZipEngineContext* context_)
    : record(record_), convention(convention_), context(*context_), settings(context_->settings),
      quiet(record_.quietFlag != 0) {
  display.callback = record.lpMessageDisplay;
  display.userData = record.lpMessageDisplayData;
  display.pump = !(record.wZipSubOptions & ZSO_NO_MESSAGE_PUMP);
}

std::string Call::text(int key) const {
  char buffer[archive::kMessageTextSize];
  archive::lookupText(display, key, builtinText(key), buffer);
  return buffer;
}

bool Call::majorStatus(const std::string& text, uint32_t percent) {
  majorText_ = text;
  majorPercent_ = percent;
  return archive::reportStatus(record.lpMajorStatus, record.lpMajorUserData, text.c_str(), percent, convention,
                               display);
}

void Call::pollMajor() {
  if (archive::reportStatus(record.lpMajorStatus, record.lpMajorUserData, majorText_.c_str(), majorPercent_,
                            convention, display))
    cancelled_ = true;
}

void Call::minorStatus(const std::string& name, uint32_t percent) {
  bool cancel = archive::reportStatus(record.lpMinorStatus, record.lpMinorUserData, name.c_str(), percent,
                                      convention, display);
  // A minor cancel answer is ignored unless settings.minorCancel was set from ZSO_MINOR_CANCEL.
  if (cancel && settings.minorCancel) cancelled_ = true;
}

void Call::warn(int key, const std::string& subject) {
  if (!quiet) warnText(text(key) + subject);
}

void Call::warnText(const std::string& message) {
  if (quiet) return;
  archive::showMessage(display, archive::kMessageWarning, MB_OK | MB_ICONEXCLAMATION, 0, 0, message.c_str(),
                       text(kTextCaptionWarning).c_str());
}

int Call::fail(int code, const std::string& detail) {
  return first_.set(code, detail.c_str());
}

int Call::finish(int code) {
  // Passing the code through fail keeps the first-report rule: an earlier recorded failure keeps
  // its code over this one.
  if (code != 0) fail(code);
  if (!first_.failed()) return 0;
  const int result = first_.code;
  std::string message = text(kTextErrorBase + result);
  // The detail is added only when the first report gave one; e.g. code 11 with a path gives the
  // error text for 11 followed by the path in parentheses.
  if (first_.detail[0]) message += " (" + std::string(first_.detail) + ")";
  message += "\n";
  // The log gets the message even when the call is quiet.
  if (log.isOpen()) log.write(message.c_str());
  if (!quiet)
    archive::showMessage(display, archive::kMessageError, MB_OK | MB_ICONSTOP, result, 0, message.c_str(),
                         text(kTextCaptionError).c_str());
  return result;
}

}  // namespace zipengine
