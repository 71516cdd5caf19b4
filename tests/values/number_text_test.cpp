// Number formatting and parsing.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ravelin.h"
#include "value_text.h"

namespace {

// Each case expects at most ten significant digits and no sign on zero. Some magnitudes print in
// fixed form and others in exponent form, with the exponent written as a sign and three digits.
// For example, 0.1 prints as "0.1" but 0.05 prints as "5e-002". Also, 9999999999.5 rounds up to
// 1e10 at ten digits, so it prints as "1e+010".
TEST(NumberText, TenSignificantDigitsInFixedOrExponentForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1"},
      {0.0, "0"},
      {-0.0, "0"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333"},
      {2.0 / 3, "0.6666666667"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {0.05, "5e-002"},
      {0.001, "1e-003"},
      {1e20, "1e+020"},
      {1.5e-7, "1.5e-007"},
      {123.456, "123.456"},
      {100.0, "100"},
      {1000000000.0, "1000000000"},
      {1234567890.0, "1234567890"},
      {-1234567890.123, "-1234567890"},
      {9999999999.0, "9999999999"},
      {9999999999.5, "1e+010"},
      {10000000000.0, "1e+010"},
      {123456789012.0, "1.23456789e+011"},
      {9.99999999996, "10"},
      {0.0999999999996, "0.1"},
      {0.12345678901, "0.123456789"},
      {1e100, "1e+100"},
      {-1e-300, "-1e-300"},
      {DBL_MAX, "1.797693135e+308"},
      {5e-324, "4.940656458e-324"},
  };
  for (const auto& c : cases) {
    const RtString text = NumberToText(c.value);
    EXPECT_EQ(Text(text), c.text) << "value " << c.value;
    // Every number text comes with a capacity of 80, whatever the length of the text itself.
    EXPECT_EQ(text.Capacity(), 80u);
  }
}

// NaN prints as "nan" without a sign, whichever sign it has, while infinities keep their sign.
TEST(NumberText, NonFiniteValuesHaveShortTexts) {
  EXPECT_EQ(Text(NumberToText(std::numeric_limits<double>::quiet_NaN())), "nan");
  EXPECT_EQ(Text(NumberToText(-std::numeric_limits<double>::quiet_NaN())), "nan");
  EXPECT_EQ(Text(NumberToText(std::numeric_limits<double>::infinity())), "inf");
  EXPECT_EQ(Text(NumberToText(-std::numeric_limits<double>::infinity())), "-inf");
  EXPECT_EQ(Text(NumberToText(std::numeric_limits<float>::infinity())), "inf");
}

// A float is printed from its exact binary value, not from its shortest decimal text. For example,
// 0.1f holds 0.100000001490116..., which at ten significant digits becomes "0.1000000015".
TEST(NumberText, FloatsFormatTheirExactValue) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{2.5f, "2.5"},
               {0.1f, "0.1000000015"},
               {16777216.0f, "16777216"},
               {1e-5f, "9.999999747e-006"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Text(NumberToText(c.value)), c.text);
    EXPECT_EQ(NumberToText(c.value).Capacity(), 80u);
  }
}

// Whatever the value, the text reads back as the value rounded to 10 significant
// digits and carries no redundant zeros.
TEST(NumberText, TextsReadBackAsTheRoundedValue) {
  // A fixed seed makes the 20000 generated cases the same on every run.
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    // Mantissas in (-10, 10) scaled by 10^-30 to 10^30 cover both the fixed and the exponent
    // forms, for either sign.
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    const std::string text = Text(NumberToText(value));
    char rounded[40];
    // "%.9e" writes one digit before the point and nine after it, which is ten significant digits.
    // Reading both texts back must therefore give the same double.
    std::snprintf(rounded, sizeof rounded, "%.9e", value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(rounded, nullptr))
        << value << " gave " << text;
    // The longest text is a sign, ten digits, a point, "e", an exponent sign and three digits:
    // 1+10+1+1+1+3 = 17.
    ASSERT_LE(text.size(), 17u) << text;
    const std::size_t e = text.find('e');
    const std::string digits = text.substr(0, e);
    // Only a mantissa with a point can carry redundant zeros, so such a mantissa must end neither
    // in '0' nor in '.'.
    if (digits.find('.') != std::string::npos) {
      ASSERT_NE(digits.back(), '0') << text;
      ASSERT_NE(digits.back(), '.') << text;
    }
    if (e != std::string::npos) {
      // "e", a sign and three digits make five characters from the 'e' to the end.
      ASSERT_EQ(text.size() - e, 5u) << "three exponent digits: " << text;
    }
  }
}

TEST(NumberText, IntegersInDecimal) {
  const struct {
    RtInt value;
    const char* text;
  } cases[] = {
      {0, "0"}, {-7, "-7"}, {123, "123"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    const RtString text = IntToText(c.value);
    EXPECT_EQ(Text(text), c.text);
    // Integer texts come with a capacity of 32, smaller than the 80 of number texts.
    EXPECT_EQ(text.Capacity(), 32u);
  }
}

// Each text is read once as a number and once as an integer. Reading skips leading white space,
// takes one optional sign and gives 0 when nothing fits. The integer reading also stops at '.' and
// 'e', so "-2e3" gives -2. Integer values out of range clamp to INT32_MAX or INT32_MIN.
TEST(NumberText, ReadingANumberStopsAtTheFirstCharacterThatDoesNotFit) {
  const struct {
    const char* text;
    RtNumber number;
    RtInt integer;
  } cases[] = {
      {"", 0, 0},
      {"abc", 0, 0},
      {"12abc", 12, 12},
      {"  3.5", 3.5, 3},
      {"-2e3", -2000, -2},
      {".5", 0.5, 0},
      {"\t-42 ", -42, -42},
      {"+7", 7, 7},
      {"1.9", 1.9, 1},
      {"- 1", 0, 0},
      {"99999999999", 99999999999.0, INT32_MAX},
      {"-99999999999", -99999999999.0, INT32_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToNumber(RtString(c.text)), c.number) << '"' << c.text << '"';
    EXPECT_EQ(TextToInt(RtString(c.text)), c.integer) << '"' << c.text << '"';
  }
}

// Only decimal numbers are numbers: words the C library would read as infinity
// or NaN, and hexadecimal forms, stop the reading where a decimal number ends.
TEST(NumberText, OnlyDecimalFormsAreRead) {
  // The cases cover several edge readings. "-0x1A" reads only "-0", so it gives negative zero.
  // "1e" and "1e+" read as 1, because an exponent without digits is not taken. "1e400" overflows
  // to HUGE_VAL, and "-1e-400" underflows to -0.0.
  const struct {
    const char* text;
    RtNumber number;
  } cases[] = {
      {"inf", 0},         {"-inf", 0},        {"+INF", 0},        {"info", 0},
      {"infinity", 0},    {"nan", 0},         {"NaN", 0},         {"nancy", 0},
      {"-nan(1)", 0},     {"0x10", 0},        {"0X1p3", 0},       {"-0x1A", -0.0},
      {"  0x", 0},        {"1e", 1},          {"1e+", 1},         {"2.5e-1x", 0.25},
      {"1E3", 1000},      {"7.", 7},          {"-.5e1", -5},      {".", 0},
      {"+-1", 0},         {"\n\v\f\r 8", 8}, {"1 2", 1},       {"1,5", 1},
      {"12inf", 12},      {"3nan", 3},        {"1e400", HUGE_VAL}, {"-1e-400", -0.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
  };
  // Constant data reads its texts the same way.
  std::vector<DataItem> items;
  for (const auto& c : cases) {
    const RtNumber read = TextToNumber(RtString(c.text));
    EXPECT_EQ(read, c.number) << '"' << c.text << '"';
    // EXPECT_EQ counts -0.0 equal to 0.0, so the sign bit is compared on its own.
    EXPECT_EQ(std::signbit(read), std::signbit(c.number)) << '"' << c.text << '"';
    // Each case also becomes a data item that holds the same text, in the same order as the cases.
    items.push_back({0, c.text});
  }
  DataBlock block{items.data(), static_cast<RtInt>(items.size()), 0};
  // After DATA_RESTORE, DATA_READ_NUMBER reads the items one after another. The second loop must
  // therefore visit the cases in the order they were pushed.
  DATA_RESTORE(block);
  for (const auto& c : cases) EXPECT_EQ(DATA_READ_NUMBER(), c.number) << '"' << c.text << '"';
  // Digits past any fixed buffer are still read whole.
  const std::string longText = "1" + std::string(300, '0') + ".5e-300xyz";
  // The text reads as 1e300 + 0.5 times 1e-300, which is 1.0 as a double. Reading stops at "xyz".
  EXPECT_EQ(TextToNumber(RtString(longText.c_str())), 1.0);
}

}  // namespace
