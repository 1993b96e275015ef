/*
 * Reads blank-separated, optionally quoted items one per call from a saved position, and checks
 * whether a list's double quotes pair up.
 */
#include "archive/common/item_list.h"

namespace archive {

bool ItemListReader::next(char* item, size_t size) {
  while (*next_ == ' ') ++next_;
  if (!*next_) return false;
  size_t length = 0;
  bool quoted = false;
  for (; *next_; ++next_) {
    char c = *next_;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ' ' && !quoted) break;
    // An overlong item is still read to its end, but only its first size - 1 bytes are stored.
    if (length + 1 < size) item[length++] = c;
  }
  if (size) item[length] = '\0';
  return true;
}

bool quotesBalanced(const char* list) {
  bool balanced = true;
  for (const char* p = list ? list : ""; *p; ++p)
    if (*p == '"') balanced = !balanced;
  return balanced;
}

}  // namespace archive
