// Degree trigonometry, remainders and absolute values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ravelin.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Arguments and results are in degrees, and 450 wraps to 90; the 1e-12 tolerance absorbs rounding
// in the degree-radian conversion.
TEST(DegreeMath, AnglesAreInDegrees) {
  const struct {
    RtNumber (*function)(RtNumber);
    const char* name;
    RtNumber argument, result;
  } cases[] = {
      {MATH_SIN, "sin", 0, 0},      {MATH_SIN, "sin", 30, 0.5},    {MATH_SIN, "sin", 90, 1},
      {MATH_SIN, "sin", -90, -1},   {MATH_SIN, "sin", 450, 1},     {MATH_COS, "cos", 0, 1},
      {MATH_COS, "cos", 60, 0.5},   {MATH_COS, "cos", 180, -1},    {MATH_TAN, "tan", 45, 1},
      {MATH_TAN, "tan", -45, -1},   {MATH_ACOS, "acos", 0.5, 60},  {MATH_ACOS, "acos", 0, 90},
      {MATH_ACOS, "acos", -0.5, 120},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.function(c.argument), c.result, 1e-12) << c.name << "(" << c.argument << ")";
  }
  // The first argument is y: (1, 0) points straight up, 90 degrees; (0, -1) gives 180.
  EXPECT_NEAR(MATH_ATAN2(1, 0), 90, 1e-12);
  EXPECT_NEAR(MATH_ATAN2(1, 1), 45, 1e-12);
  EXPECT_NEAR(MATH_ATAN2(0, -1), 180, 1e-12);
  EXPECT_NEAR(MATH_ATAN2(-1, 0), -90, 1e-12);
  // Both zero gives exactly 0.
  EXPECT_EQ(MATH_ATAN2(0, 0), 0);
}

// Outside [-1, 1] acos clamps to the end angle instead of giving NaN: above 1, even the next
// double after 1 or infinity, is 0, and below -1 is 180; only NaN stays NaN.
TEST(DegreeMath, AcosGivesTheEndAnglesOutsideItsDomain) {
  const struct {
    RtNumber x, degrees;
  } cases[] = {{1, 0},           {1.5, 0},         {1.0000000000000002, 0}, {kInf, 0},
               {-1, 180},        {-2, 180},        {-kInf, 180}};
  for (const auto& c : cases) EXPECT_EQ(MATH_ACOS(c.x), c.degrees) << c.x;
  EXPECT_TRUE(std::isnan(MATH_ACOS(kNaN)));
}

// Integer remainders take the dividend's sign (-7 % 3 is -1); a zero divisor gives 0, and
// INT32_MIN % -1 also gives 0, a case plain C++ % leaves undefined.
TEST(Arithmetic, RemaindersByZeroAreZeroAndFollowTheDividend) {
  const struct {
    RtInt a, b, remainder;
  } integers[] = {{-7, 3, -1}, {7, -3, 1},        {7, 3, 1},          {-7, -3, -1},
                  {7, 0, 0},   {0, 0, 0},         {INT32_MIN, -1, 0}, {INT32_MIN, 0, 0},
                  {INT32_MIN, INT32_MAX, -1},     {INT32_MAX, INT32_MIN, INT32_MAX}};
  for (const auto& c : integers) EXPECT_EQ(MATH_MOD(c.a, c.b), c.remainder) << c.a << " % " << c.b;

  // A zero divisor gives 0 here too, where std::fmod gives NaN; the sign follows the dividend, an
  // infinite divisor returns the dividend, and an infinite dividend gives NaN.
  const struct {
    RtNumber x, y, remainder;
  } numbers[] = {{5.5, 0, 0}, {5.5, 2, 1.5}, {-5.5, 2, -1.5}, {5.5, -2, 1.5}, {-0.0, 0, 0}, {3, kInf, 3}};
  for (const auto& c : numbers) EXPECT_EQ(MATH_FMOD(c.x, c.y), c.remainder) << c.x << " % " << c.y;
  EXPECT_TRUE(std::isnan(MATH_FMOD(kInf, 2)));
}

// MATH_ABS has a number and an integer form; INT32_MIN comes back unchanged because its positive
// counterpart does not fit in 32 bits.
TEST(Arithmetic, AbsoluteValuesKeepZeroNaNAndTheSmallestInteger) {
  EXPECT_EQ(MATH_ABS(-2.5), 2.5);
  EXPECT_EQ(MATH_ABS(2.5), 2.5);
  EXPECT_EQ(MATH_ABS(-kInf), kInf);
  EXPECT_TRUE(std::signbit(MATH_ABS(-0.0))) << "-0 is returned as it is";
  EXPECT_TRUE(std::isnan(MATH_ABS(kNaN)));

  EXPECT_EQ(MATH_ABS(RtInt{-5}), 5);
  EXPECT_EQ(MATH_ABS(RtInt{5}), 5);
  EXPECT_EQ(MATH_ABS(RtInt{INT32_MAX}), INT32_MAX);
  EXPECT_EQ(MATH_ABS(RtInt{-INT32_MAX}), INT32_MAX);
  EXPECT_EQ(MATH_ABS(RtInt{INT32_MIN}), INT32_MIN);
}

// The square root of a negative number is NaN; these powers are expected exactly.
TEST(Arithmetic, RootsAndPowers) {
  EXPECT_EQ(MATH_SQRT(16), 4);
  EXPECT_TRUE(std::isnan(MATH_SQRT(-1)));
  EXPECT_EQ(MATH_POW(2, 10), 1024);
  EXPECT_EQ(MATH_POW(9, 0.5), 3);
  EXPECT_EQ(MATH_POW(2, -1), 0.5);
}

}  // namespace
