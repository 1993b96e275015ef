// A program's own answers to the archive engines' questions, for tests: installed for
// the object's lifetime with an owner window, it records every question and answers
// from a script instead of a person.
#pragma once
#include <string.h>

#include <string>
#include <vector>

#include "archive/common/questions.h"
#include "platform/platform.h"

namespace veld_test {

class ScriptedQuestions final : public archive::Questions {
 public:
  struct Asked {
    std::string kind;  // "box", "overwrite" or "rename"
    archive::Window owner;
    std::string text;  // the rename request: the path it was given
    std::string caption;
  };

  explicit ScriptedQuestions(archive::Window owner) {
    archive::setQuestions(this);
    archive::setQuestionOwner(owner);
  }
  ~ScriptedQuestions() {
    archive::setQuestions(nullptr);
    archive::setQuestionOwner(nullptr);
  }
  ScriptedQuestions(const ScriptedQuestions&) = delete;
  ScriptedQuestions& operator=(const ScriptedQuestions&) = delete;

  int32_t messageBox(archive::Window owner, const char* text, const char* caption, uint32_t) override {
    asked.push_back({"box", owner, text, caption});
    return IDOK;
  }
  archive::OverwriteAnswer overwrite(archive::Window owner, const char* question, const char* caption) override {
    asked.push_back({"overwrite", owner, question, caption});
    return next < answers.size() ? answers[next++] : archive::kAnswerCancel;
  }
  bool renamedPath(archive::Window owner, const char* title, char* path, size_t size) override {
    asked.push_back({"rename", owner, path, title});
    if (renameTo.empty() || renameTo.size() >= size) return false;
    memcpy(path, renameTo.c_str(), renameTo.size() + 1);
    return true;
  }

  std::vector<Asked> asked;
  std::vector<archive::OverwriteAnswer> answers;  // then Cancel
  size_t next = 0;
  std::string renameTo;  // empty: no path given
};

}  // namespace veld_test
