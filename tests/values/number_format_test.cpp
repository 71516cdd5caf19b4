// Fixed-point number texts and the length of a number's text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "ravelin.h"
#include "value_text.h"

namespace {

TEST(NumberFormat, WidthAndDecimalsActAsAFixedPointFormat) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    RtNumber width, decimals, value;
    const char* text;
  } cases[] = {
      {8, 2, 3.14159, "    3.14"},
      {6, 3, -1.5, "-1.500"},
      {0, 0, 2.5, "2"},        // rounded as printf rounds: half to even
      {0, 0, 3.5, "4"},
      {1, 1, 0.05, "0.1"},     // 0.05 lies just above the half
      {8.9, 2.9, 1, "    1.00"},  // integer parts only
      {3, 2, 123.456, "123.46"},  // never cut to the width
      {-8, 2, 3.14159, "3.14    "},  // a negative width aligns left
      {5, -3, 2.7, "    3"},         // negative decimals print none
      {nan, nan, 7.25, "7"},
      {0, 2, -0.001, "-0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(NUM_FORMAT(c.width, c.decimals, c.value)), c.text)
        << c.width << ", " << c.decimals << ", " << c.value;
  }
}

TEST(NumberFormat, LongTextsAreComplete) {
  // Longer than the usual 47 characters, through the value, the width and the decimals.
  char expected[400];
  std::snprintf(expected, sizeof expected, "%.2f", 1e300);
  EXPECT_EQ(Text(NUM_FORMAT(0, 2, 1e300)), expected);
  EXPECT_EQ(NUM_FORMAT(0, 2, -1.7976931348623157e308).Length(), 313u);

  const std::string wide = Text(NUM_FORMAT(60, 1, 42));
  EXPECT_EQ(wide, std::string(56, ' ') + "42.0");
  EXPECT_EQ(Text(NUM_FORMAT(2, 50, 0.5)), "0." + std::string("5") + std::string(49, '0'));

  // Exactly 47 and 48 characters: the edge of the first buffer.
  EXPECT_EQ(Text(NUM_FORMAT(47, 0, 1)), std::string(46, ' ') + "1");
  EXPECT_EQ(Text(NUM_FORMAT(48, 0, 1)), std::string(47, ' ') + "1");
}

TEST(NumberFormat, HugeWidthsAndDecimalsAreLimited) {
  EXPECT_EQ(NUM_FORMAT(1e12, 0, 1).Length(), 4096u);
  EXPECT_EQ(NUM_FORMAT(std::numeric_limits<double>::infinity(), 0, 1).Length(), 4096u);
  EXPECT_EQ(NUM_FORMAT(-1e12, 0, 1).Length(), 4096u);
  EXPECT_EQ(NUM_FORMAT(0, 1e12, 1).Length(), 2u + 4096u);
  EXPECT_EQ(NUM_FORMAT(0, 1e12, -1e308).Length(), 311u + 4096u);
}

TEST(NumberFormat, NonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Text(NUM_FORMAT(5, 2, inf)), "  inf");
  EXPECT_EQ(Text(NUM_FORMAT(0, 2, -inf)), "-inf");
  EXPECT_EQ(Text(NUM_FORMAT(0, 2, std::numeric_limits<double>::quiet_NaN())), "nan");
}

TEST(NumberTextLength, IsTheLengthOfTheNumbersText) {
  const struct {
    RtNumber value;
    RtInt length;
  } numbers[] = {{1.5, 3}, {-20, 3}, {0, 1}, {1.0 / 3, 12}, {1e20, 6}, {-1e-300, 7}};
  for (const auto& c : numbers) EXPECT_EQ(NUM_TEXT_LENGTH(c.value), c.length) << c.value;

  const struct {
    RtInt value;
    RtInt length;
  } integers[] = {{0, 1}, {-20, 3}, {123456, 6}, {INT32_MIN, 11}};
  for (const auto& c : integers) EXPECT_EQ(NUM_TEXT_LENGTH(c.value), c.length) << c.value;
}

}  // namespace
