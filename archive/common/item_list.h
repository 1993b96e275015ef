// Item lists of the command records: file names or patterns separated by blanks,
// each optionally in double quotes ("C:\My Files\a.txt" b.txt).
//
// The list is read byte by byte: in the double-byte code pages Windows uses, neither
// a blank nor a double quote can be the second byte of a character, so no lead-byte
// test is needed to find them.
#pragma once
#include <stddef.h>

namespace archive {

// Reads the items one after the other. A double quote toggles a quoted state; a blank
// outside quotes ends an item; the quotes themselves are dropped. Runs of blanks give
// no empty items. An item longer than the caller's buffer is cut (the zip engine
// cuts at 4095 bytes).
class ItemListReader {
 public:
  explicit ItemListReader(const char* list) : next_(list ? list : "") {}
  // Copies the next item into item (size bytes, zero-terminated). False at the end.
  bool next(char* item, size_t size);

 private:
  const char* next_;
};

// Whether the list holds an even number of double quotes.
bool quotesBalanced(const char* list);

}  // namespace archive
