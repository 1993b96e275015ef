/*
 * Decides what happens to an extraction target that already exists. A call already set to Yes to
 * All replaces at once, and a quiet call skips. Otherwise a question naming the target goes to the
 * caller's message callback, and to the process's questions when the callback gives no answer
 * known here. Yes to All is stored in the call, so later targets in the same call are replaced
 * without asking.
 */
#include "archive/unzip/overwrite_question.h"

#include "archive/common/path_text.h"
#include "archive/common/questions.h"

namespace unzip {
namespace {

const char kWarningCaption[] = "Varnok UnZIP Warning!";
const char kRenameTitle[] = "Varnok Rename Request";

}  // namespace

OverwriteDecision askAboutExisting(Call* call, char* target, size_t targetSize, bool readOnly) {
  if (call->yesToAll) return kOverwriteReplace;
  if (call->quiet()) return kOverwriteSkip;
  char question[platform::kMaxPath + 80];
  size_t length = archive::copyText(target, question, sizeof question);
  archive::copyText(
      readOnly ? " exists and is Read Only, do you want to overwrite it?" : " exists, do you want to overwrite it?",
      question + length, sizeof question - length);
  using namespace archive;
  OverwriteAnswer answer = kAnswerCancel;
  bool answered = false;
  if (call->command.lpMessageDisplay) {
    const int32_t given =
        call->command.lpMessageDisplay(kMessageOverwrite, MB_YESNOCANCEL | MB_ICONQUESTION, 0, 0, question,
                                       kWarningCaption, call->command.lpMessageDisplayData);
    pump(call->display);
    answered = true;
    if (given == IDYES)
      answer = kAnswerYes;
    else if (given == IDNO)
      answer = kAnswerNo;
    else if (given == IDCANCEL)
      answer = kAnswerCancel;
    else if (call->convention >= ARCHIVE_CONVENTION_3 && given == UNZIP_ANSWER_YES_TO_ALL)
      answer = kAnswerYesToAll;
    else if (call->convention >= ARCHIVE_CONVENTION_3 && given == UNZIP_ANSWER_RENAME)
      answer = kAnswerRename;
    else
      answered = false;
  }
  if (!answered) answer = questions().overwrite(questionOwner(), question, kWarningCaption);
  switch (answer) {
    case kAnswerYesToAll: call->yesToAll = true; return kOverwriteReplace;
    case kAnswerYes: return kOverwriteReplace;
    case kAnswerRename:
      // A rename replaces only once a new path has been written into target; a cancelled rename
      // skips the member.
      return questions().renamedPath(questionOwner(), kRenameTitle, target, targetSize) ? kOverwriteReplace
                                                                                      : kOverwriteSkip;
    case kAnswerNo: return kOverwriteSkip;
    default: return kOverwriteCancel;
  }
}

}  // namespace unzip
