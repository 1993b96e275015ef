/*
 * Classifies a path by at most its first three characters. UNC is tested before a drive and a
 * drive before rooted, so "\\x" counts as UNC.
 */
#include "platform/path_shape.h"

namespace platform {

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

bool startsWithDrive(const char* path) {
  // OR-ing 0x20 folds upper-case ASCII letters onto lower case, so "C:" and "c:" both match.
  // path[1] is read only after a letter has been found.
  const char letter = static_cast<char>(path[0] | 0x20);
  return letter >= 'a' && letter <= 'z' && path[1] == ':';
}

PathShape pathShape(const char* path) {
  if (isPathSeparator(path[0]) && isPathSeparator(path[1])) return PathShape::kUnc;
  if (startsWithDrive(path)) return isPathSeparator(path[2]) ? PathShape::kDrive : PathShape::kDriveRelative;
  if (isPathSeparator(path[0])) return PathShape::kRooted;
  return PathShape::kRelative;
}

bool namesDriveOrServer(const char* path) {
  const PathShape shape = pathShape(path);
  return shape == PathShape::kDrive || shape == PathShape::kDriveRelative || shape == PathShape::kUnc;
}

}  // namespace platform
