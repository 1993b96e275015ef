// printf-style formatting into a string: the result printf gives for matching values,
// and a readable line, never a crash, for a text whose fields do not match them.
#include <gtest/gtest.h>

#include <string>

#include "platform/text_format.h"

using platform::formatText;

TEST(TextFormat, FillsFieldsAsPrintfWouldForMatchingValues) {
  EXPECT_EQ("Item 3 of 12", formatText("Item %d of %d", 3, 12));
  EXPECT_EQ("  7  a  [b]", formatText("%3u  %s  [%s]", 7u, "a", std::string("b")));
  EXPECT_EQ(" -5|-5 |-0005|00042|+3", formatText("%3d|%-3d|%05d|%.5u|%+d", -5, -5, -5, 42u, 3));
  EXPECT_EQ("ff FF ffffffff", formatText("%x %X %x", 255, 255, -1));
  EXPECT_EQ("ab   |  abc|x", formatText("%-5.2s|%5s|%c", "abcdef", "abc", 'x'));
  EXPECT_EQ("100% 9 18446744073709551615", formatText("100%% %ld %llu", 9L, 18446744073709551615ull));
  EXPECT_EQ("no fields", formatText("no fields"));
}

TEST(TextFormat, FieldsThatDoNotMatchTheValuesStaySafe) {
  struct Case {
    const char* format;
    std::string expected;
  } cases[] = {
      {"%d and %u", "C:\\a and 2"},          // a text in a number's field is written as text
      {"%s and %s", "C:\\a and 2"},          // a number in a text's field is written in decimal
      {"%s %s %s %d", "C:\\a 2 %s %d"},      // fields without a value stay as written
      {"%s", "C:\\a"},                       // values left over are dropped
      {"%q %s %", "%q C:\\a %"},             // unknown fields and a lone "%" stay
      {"%*d %n %p %s", "%*d %n %p C:\\a"},   // "*", "%n" and "%p" are never read
      {"%99999999999s", "%99999999999s"},    // no width beyond any line
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, formatText(c.format, "C:\\a", 2)) << c.format;
  EXPECT_EQ("", formatText(nullptr, 1));
  const char* nothing = nullptr;
  EXPECT_EQ("[]", formatText("[%s]", nothing));
}
