// The `+` and `+=` family over strings, texts and numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ravelin.h"
#include "value_text.h"

namespace {

// Numbers are formatted as NumberToText and IntToText format them. This is why 0.1f gives its
// exact value and 1e20 gives "1e+020". A plain 0 is taken as an integer.
TEST(StringConcat, EveryOperandPairing) {
  const RtString s("x");
  const RtString t("yz");
  const struct {
    RtString result;
    const char* expected;
  } cases[] = {
      {s + t, "xyz"},
      {s + "text", "xtext"},
      {"text" + s, "textx"},
      {s + 2.5, "x2.5"},
      {2.5 + s, "2.5x"},
      {s + 0.1f, "x0.1000000015"},
      {0.5f + s, "0.5x"},
      {s + RtInt{-7}, "x-7"},
      {RtInt{42} + s, "42x"},
      {s + 0, "x0"},
      {0 + s, "0x"},
      {s + 1e20, "x1e+020"},
      {s + t + "!" + 3 + t, "xyz!3yz"},
      {RtString() + RtString(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.result), c.expected);
  EXPECT_EQ(Text(s), "x") << "operands are left alone";
  EXPECT_EQ(Text(t), "yz");
}

// += formats each number in the same way as +, so 2.0f gives "2" and the most negative integer
// prints in full.
TEST(StringConcat, AppendingNumbersFormatsThem) {
  RtString s("n=");
  s += RtNumber{1.0 / 3};
  s += ",";
  s += 2.0f;
  s += ",";
  s += RtInt{-2147483647 - 1};
  s += RtString(",end");
  EXPECT_EQ(Text(s), "n=0.3333333333,2,-2147483648,end");
}

// Joining two strings copies bytes by length, so NULs survive. A C text on the left contributes
// only the bytes before its first NUL.
TEST(StringConcat, EmbeddedNulsTravelByLength) {
  RtString left;
  std::memcpy(left.WritableBuffer(3), "a\0b", 3);
  left.Truncate(3);

  const RtString joined = left + left;
  EXPECT_EQ(Text(joined), std::string("a\0ba\0b", 6));
  // A text stops at its first NUL, so only "a" comes from the C side.
  EXPECT_EQ(Text(left.Data() + left), std::string("aa\0b", 4));
}

}  // namespace
