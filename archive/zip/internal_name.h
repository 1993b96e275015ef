// The name an entry gets from its file system path: "\" becomes "/", a network prefix
// (\\server\share\) or a drive ("C:") and leading slashes are dropped, as are leading
// "." and ".." components (no entry may point outside the folder it is extracted
// into). Optionally relative to a base directory, only the last component, or upper
// case. A directory's name ends with "/". Case is kept otherwise.
//   C:\Data\App\bin\a.dll  ->  Data/App/bin/a.dll
// An empty result means the path gives no entry.
#pragma once
#include <string>

namespace zipengine {

struct NameOptions {
  bool storePaths = true;  // false: the part after the last "/" only
  bool dosify = false;     // upper case
  std::string base;        // when the path begins with it (any case), it is cut off
};

std::string internalName(const std::string& path, bool isDirectory, const NameOptions& options);

}  // namespace zipengine
