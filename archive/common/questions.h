// Where the archive engines' questions go when the caller's MessageDisplayCallback did
// not answer them: the message boxes of both engines, the unzip engine's overwrite
// question and its rename request. The engines never open a window themselves; they
// ask the Questions the program installed, on behalf of the owner window the program
// set. By default a person answers: a message box, a dialog, a file dialog (on Linux a
// line on the standard error stream and the safe answer).
//
// An engine called on a worker thread has no active window: a program that runs one
// there sets the owner (its main dialog), so that each box belongs to that dialog
// instead of floating ownerless.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace archive {

// A window handle (an HWND on Windows). Null: the calling thread's active window.
using Window = void*;

enum OverwriteAnswer {
  kAnswerYes,
  kAnswerYesToAll,
  kAnswerRename,
  kAnswerNo,
  kAnswerCancel,
};

class Questions {
 public:
  // A message box of the MB_* style; the answer is an ID* value.
  virtual int32_t messageBox(Window owner, const char* text, const char* caption, uint32_t style) = 0;
  // Whether to replace an existing file: Yes, Yes to All, Rename, No or Cancel.
  virtual OverwriteAnswer overwrite(Window owner, const char* question, const char* caption) = 0;
  // The path to extract to instead; path (size bytes) holds the current target on
  // entry. False when the person gives none.
  virtual bool renamedPath(Window owner, const char* title, char* path, size_t size) = 0;

 protected:
  ~Questions() = default;
};

// A person at the screen: a message box, a modal dialog with the buttons Yes, Yes to
// All, Rename, No and Cancel, a save-file dialog. Linux has no window system here: the
// question goes to the standard error stream and is answered by the box's default
// button, No and no new path, so that no file is replaced without a person saying so.
Questions& systemQuestions();

// The questions of this process: those installed with setQuestions, else
// systemQuestions(). Safe from any thread.
Questions& questions();
// Installs the program's questions for every engine call of the process; null puts
// systemQuestions() back. The object must outlive every call that may ask.
void setQuestions(Questions* installed);

// The window every question of the process belongs to; null (the start) means the
// active window of the thread that asks.
Window questionOwner();
void setQuestionOwner(Window owner);

}  // namespace archive
