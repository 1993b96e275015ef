#include "archive/common/questions.h"

#include <atomic>

namespace archive {
namespace {

// Set by the program's window thread, read by the engines on any thread.
std::atomic<Questions*> g_installed{nullptr};
std::atomic<Window> g_owner{nullptr};

}  // namespace

Questions& questions() {
  Questions* installed = g_installed.load();
  return installed ? *installed : systemQuestions();
}

void setQuestions(Questions* installed) { g_installed.store(installed); }

Window questionOwner() { return g_owner.load(); }

void setQuestionOwner(Window owner) { g_owner.store(owner); }

}  // namespace archive
