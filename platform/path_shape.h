// The shape of a Windows path, read from its first characters only, as Windows reads
// it: "\" and "/" both separate, a drive is a letter and a colon.
#pragma once

namespace platform {

enum class PathShape {
  kRelative,       // "dir\file"
  kRooted,         // "\dir\file": the root of the current drive
  kDrive,          // "C:\dir\file"
  kDriveRelative,  // "C:file": the current directory of that drive
  kUnc,            // "\\server\share\file"
};

bool isPathSeparator(char c);

// "C:" and whatever follows.
bool startsWithDrive(const char* path);

PathShape pathShape(const char* path);

// A drive ("C:\dir", "C:dir") or a network path ("\\server\share"): a path that names
// its drive or server and so does not depend on the current drive.
bool namesDriveOrServer(const char* path);

}  // namespace platform
