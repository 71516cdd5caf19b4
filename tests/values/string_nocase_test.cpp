// Case-insensitive comparison.
#include <gtest/gtest.h>

#include "ravelin.h"

namespace {

int Sign(RtNumber value) { return (value > 0) - (value < 0); }

TEST(StringNoCase, LettersCompareAsLowerCaseOtherBytesUnsigned) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"Hello", "hELLO", 0}, {"", "", 0},         {"abc", "ABD", -1}, {"ABD", "abc", 1},
      {"ab", "ABC", -1},     {"abc", "AB", 1},    {"", "a", -1},
      {"_", "A", -1},        // '_' lies between the upper and lower case letters
      {"[", "a", -1},        {"\xE9", "z", 1},    // bytes above 127 sort after ASCII
      {"\xC9", "\xE9", -1},  // only ASCII letters fold
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(STR_COMPARE_NOCASE(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(STR_COMPARE_NOCASE(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
  }
}

}  // namespace
