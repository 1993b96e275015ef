/*
 * Keeps a call's first failure: once a code is set, later calls change neither code nor detail and
 * return the code already kept.
 */
#include "archive/unzip/failure.h"

#include "archive/common/path_text.h"

namespace unzip {

int Failure::set(int failureCode, const char* text, const char* name) {
  if (code != 0) return code;
  code = failureCode;
  size_t length = archive::copyText(text, detail, sizeof detail);
  if (name) archive::copyText(name, detail + length, sizeof detail - length);
  return code;
}

}  // namespace unzip
