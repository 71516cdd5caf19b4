// Comparisons: strings with strings and texts by byte order, strings with numbers
// by the number the text starts with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ravelin.h"

namespace {

// Expects every operator, in both operand orders, to agree with the sign of a - b.
template <typename A, typename B>
void ExpectOrder(const A& a, const B& b, int sign) {
  EXPECT_EQ(a == b, sign == 0);
  EXPECT_EQ(a != b, sign != 0);
  EXPECT_EQ(a < b, sign < 0);
  EXPECT_EQ(a > b, sign > 0);
  EXPECT_EQ(a <= b, sign <= 0);
  EXPECT_EQ(a >= b, sign >= 0);
  // The second half swaps the operands, which covers the reversed overloads, and expects the
  // mirrored results.
  EXPECT_EQ(b == a, sign == 0);
  EXPECT_EQ(b != a, sign != 0);
  EXPECT_EQ(b<a, sign> 0);
  EXPECT_EQ(b > a, sign < 0);
  EXPECT_EQ(b <= a, sign >= 0);
  EXPECT_EQ(b >= a, sign <= 0);
}

// Bytes compare as unsigned and a proper prefix sorts first. So "\xff" sorts after "a", and "10"
// sorts before "9".
TEST(StringCompare, TextsCompareByUnsignedByteOrder) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "abd", -1},
      {"B", "a", -1},
      {"10", "9", -1},
      {"ab", "abc", -1},
      {"", "a", -1},
      {"abc", "abc", 0},
      {"", "", 0},
      {"\xff", "a", 1},
      {"a", "A", 1},
      {"abc", "ab", 1},
      {"\x80"
       "x",
       "\x7f", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
    const RtString a(c.a);
    const RtString b(c.b);
    ExpectOrder(a, b, c.sign);
    // Each pairing of a string and a C text must give the same order as comparing two strings.
    ExpectOrder(a, c.b, c.sign);
    ExpectOrder(c.a, b, c.sign);
    const int raw = StringCompare(a, b);
    // StringCompare only promises a sign. (raw > 0) - (raw < 0) maps its result to -1, 0 or 1.
    EXPECT_EQ((raw > 0) - (raw < 0), c.sign);
  }
}

TEST(StringCompare, EqualityOfTwoStringsChecksLengthsThenTexts) {
  RtString x;
  std::memcpy(x.WritableBuffer(3), "a\0x", 3);
  x.Truncate(3);
  RtString y;
  std::memcpy(y.WritableBuffer(3), "a\0y", 3);
  y.Truncate(3);
  const RtString a("a");

  // x and y differ only after the NUL. Equality between two strings checks their lengths first and
  // then compares the texts only up to the NUL.
  EXPECT_TRUE(x == y) << "same length, texts equal up to the NUL";
  EXPECT_FALSE(x == a) << "different lengths";
  EXPECT_TRUE(x != a);
  EXPECT_TRUE(x == "a") << "a text has no length of its own";
  EXPECT_EQ(x <=> a, std::strong_ordering::equal) << "ordering looks at the texts only";
}

// A null C text compares as the empty text.
TEST(StringCompare, NullTextReadsAsEmpty) {
  const char* none = nullptr;
  EXPECT_TRUE(RtString() == none);
  EXPECT_TRUE(RtString("a") > none);
  EXPECT_EQ(StringCompare(RtString(), none), 0);
}

// Against a number, the string's leading number is read. An integer operand uses the integer
// reading, so "3.9" equals 3 and "12abc" equals 12.
TEST(StringCompare, StringsAgainstNumbersCompareNumerically) {
  const RtString ten("10");
  ExpectOrder(ten, RtNumber{9}, 1);
  ExpectOrder(ten, 9.0f, 1);
  ExpectOrder(ten, RtInt{9}, 1);
  ExpectOrder(ten, RtInt{10}, 0);
  ExpectOrder(RtString("  3.5"), 3.5, 0);
  ExpectOrder(RtString("3.5"), 3.5f, 0);
  ExpectOrder(RtString("3.9"), RtInt{3}, 0);  // the integer reading stops at '.'
  ExpectOrder(RtString("12abc"), RtInt{12}, 0);
  ExpectOrder(RtString("abc"), 0.0, 0);
  ExpectOrder(RtString("abc"), 0, 0);  // a plain 0 is an RtInt, not a null text
  ExpectOrder(RtString("-5"), RtInt{-4}, -1);
  // 0.1f holds 0.100000001490116..., which is above the 0.1 read from the text.
  ExpectOrder(RtString("0.1"), 0.1f, -1);  // the float is a little above 0.1
}

// Against NaN only != holds. This also applies to the text "nan", which reads as 0.
TEST(StringCompare, NaNIsUnorderedExceptForInequality) {
  const RtNumber nan = std::numeric_limits<RtNumber>::quiet_NaN();
  for (const RtString& s : {RtString("1"), RtString("nan")}) {
    EXPECT_FALSE(s == nan);
    EXPECT_TRUE(s != nan);
    EXPECT_FALSE(s < nan);
    EXPECT_FALSE(s > nan);
    EXPECT_FALSE(s <= nan);
    EXPECT_FALSE(s >= nan);
    EXPECT_FALSE(s == std::numeric_limits<float>::quiet_NaN());
  }
}

TEST(StringCompare, ThreeWayAgainstAnInteger) {
  const struct {
    const char* text;
    RtInt value;
    int expected;
  } cases[] = {{"5", 7, -1}, {"7", 7, 0}, {"9", 7, 1}, {"", 1, -1}, {"-2147483648", INT32_MIN, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(StringCompare(RtString(c.text), c.value), c.expected) << c.text;
}

}  // namespace
