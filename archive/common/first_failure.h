// The failure of one engine call: a code and the detail that says what failed. Only
// the first report of a call counts: later ones (a caller summing up a failure it was
// told of) replace neither its code nor its detail, and a report of code 0 is none.
#pragma once
#include <stddef.h>

#include "archive/common/path_text.h"

namespace archive {

template <size_t DetailSize>
struct FirstFailure {
  int code = 0;
  char detail[DetailSize] = {};

  // Records code with detail (null or "" for none), the detail followed by `name`
  // when given, cut to DetailSize - 1 bytes. Returns the code that now stands.
  int set(int failureCode, const char* text, const char* name = nullptr) {
    if (code != 0 || failureCode == 0) return code;
    code = failureCode;
    const size_t length = copyText(text, detail, sizeof detail);
    if (name) copyText(name, detail + length, sizeof detail - length);
    return code;
  }
  bool failed() const { return code != 0; }
  void clear() {
    code = 0;
    detail[0] = '\0';
  }
};

}  // namespace archive
