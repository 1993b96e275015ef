// The failure of one unzip call: a code and the detail that says what failed. Only
// the first failure of a call is kept; later ones (a caller summing up a member's
// failure) neither replace its code nor its detail.
#pragma once
#include <stddef.h>

namespace unzip {

constexpr size_t kDetailSize = 600;

struct Failure {
  int code = 0;
  char detail[kDetailSize] = {};

  // Records code with detail (null or "" for none), the detail followed by `name`
  // when given. Returns the code that now stands (the first one).
  int set(int failureCode, const char* text, const char* name = nullptr);
  bool failed() const { return code != 0; }
  void clear() {
    code = 0;
    detail[0] = '\0';
  }
};

}  // namespace unzip
