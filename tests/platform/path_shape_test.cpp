// The shape of a Windows path from its first characters.
#include <gtest/gtest.h>

#include "platform/path_shape.h"

using platform::PathShape;

// Each path is checked against all three classifiers, and the cases cover every PathShape value.
TEST(PathShape, DrivesRootsServersAndRelativePaths) {
  struct Case {
    const char* path;
    PathShape shape;
    // True only for an ASCII letter followed by a colon. That is why "1:", "@:" and the single
    // letter "C" all fall back to relative.
    bool drive;             // startsWithDrive
    // True for the drive and UNC shapes and false for rooted and relative paths.
    bool namesDriveOrServer;
  } cases[] = {
      {"C:\\dir\\file", PathShape::kDrive, true, true},
      {"z:/dir", PathShape::kDrive, true, true},
      {"C:", PathShape::kDriveRelative, true, true},
      {"c:file", PathShape::kDriveRelative, true, true},
      {"\\\\server\\share\\f", PathShape::kUnc, false, true},
      {"//server/share", PathShape::kUnc, false, true},
      {"\\/server", PathShape::kUnc, false, true},
      {"\\dir\\file", PathShape::kRooted, false, false},
      {"/dir", PathShape::kRooted, false, false},
      {"dir\\file", PathShape::kRelative, false, false},
      {"temp", PathShape::kRelative, false, false},
      {"", PathShape::kRelative, false, false},
      {"1:\\x", PathShape::kRelative, false, false},     // a drive is a letter
      {"@:\\x", PathShape::kRelative, false, false},
      {"\xC3:\\x", PathShape::kRelative, false, false},  // not an ASCII letter
      {"C", PathShape::kRelative, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shape, platform::pathShape(c.path)) << c.path;
    EXPECT_EQ(c.drive, platform::startsWithDrive(c.path)) << c.path;
    // "\\/server" mixing both separators still counts as UNC, matching the backslash and slash
    // separators checked below.
    EXPECT_EQ(c.namesDriveOrServer, platform::namesDriveOrServer(c.path)) << c.path;
  }
  EXPECT_TRUE(platform::isPathSeparator('\\'));
  EXPECT_TRUE(platform::isPathSeparator('/'));
  EXPECT_FALSE(platform::isPathSeparator(':'));
}
