// The questions on Linux: no window system, so each is a line on the standard error
// stream with the safe answer (see questions.h).
#include "archive/common/questions.h"
#include "platform/platform.h"

namespace archive {
namespace {

class SystemQuestions final : public Questions {
 public:
  int32_t messageBox(Window owner, const char* text, const char* caption, uint32_t style) override {
    return platform::messageBox(text, caption, style, owner);
  }
  OverwriteAnswer overwrite(Window, const char* question, const char* caption) override {
    platform::consoleWrite(2, caption);
    platform::consoleWrite(2, ": ");
    platform::consoleWrite(2, question);
    platform::consoleWrite(2, " No\n");
    return kAnswerNo;
  }
  bool renamedPath(Window, const char*, char*, size_t) override { return false; }
};

}  // namespace

Questions& systemQuestions() {
  static SystemQuestions person;
  return person;
}

}  // namespace archive
