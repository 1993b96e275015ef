// Reading a whole file into memory, for the builder's ISF load and its build.
#pragma once
#include <string>

namespace builder {

// The file's bytes in `content`. 0, or the id of the message that says why not:
// "Can't open file %s", "Can't allocate memory" or "Can't read file %s".
int readWholeFile(const std::string& path, std::string& content);

}  // namespace builder
