// Number formatting and parsing.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "ravelin.h"

namespace {

std::string Text(const RtString& s) { return std::string(s.data(), s.length()); }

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
    EXPECT_EQ(text.capacity(), 80u);
  }
}

TEST(NumberText, NonFiniteValuesHaveShortTexts) {
  EXPECT_EQ(Text(NumberToText(std::numeric_limits<double>::quiet_NaN())), "nan");
  EXPECT_EQ(Text(NumberToText(-std::numeric_limits<double>::quiet_NaN())), "nan");
  EXPECT_EQ(Text(NumberToText(std::numeric_limits<double>::infinity())), "inf");
  EXPECT_EQ(Text(NumberToText(-std::numeric_limits<double>::infinity())), "-inf");
  EXPECT_EQ(Text(NumberToText(std::numeric_limits<float>::infinity())), "inf");
}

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
    EXPECT_EQ(NumberToText(c.value).capacity(), 80u);
  }
}

// Whatever the value, the text reads back as the value rounded to 10 significant
// digits and carries no redundant zeros.
TEST(NumberText, TextsReadBackAsTheRoundedValue) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    const std::string text = Text(NumberToText(value));
    char rounded[40];
    std::snprintf(rounded, sizeof rounded, "%.9e", value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(rounded, nullptr))
        << value << " gave " << text;
    ASSERT_LE(text.size(), 17u) << text;
    const std::size_t e = text.find('e');
    const std::string digits = text.substr(0, e);
    if (digits.find('.') != std::string::npos) {
      ASSERT_NE(digits.back(), '0') << text;
      ASSERT_NE(digits.back(), '.') << text;
    }
    if (e != std::string::npos) {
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
    EXPECT_EQ(text.capacity(), 32u);
  }
}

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

}  // namespace
