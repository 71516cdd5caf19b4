// Trigonometry in degrees.
#include <cmath>

#include "ravelin.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

RtNumber MATH_SIN(RtNumber degrees) { return std::sin(degrees * kRadiansPerDegree); }
RtNumber MATH_COS(RtNumber degrees) { return std::cos(degrees * kRadiansPerDegree); }
RtNumber MATH_TAN(RtNumber degrees) { return std::tan(degrees * kRadiansPerDegree); }
RtNumber MATH_ATAN2(RtNumber y, RtNumber x) { return std::atan2(y, x) * kDegreesPerRadian; }

// Arguments just outside -1..1 (rounding noise in a computed cosine) give the
// end angles instead of NaN.
RtNumber MATH_ACOS(RtNumber x) {
  if (x >= 1) return 0;
  if (x <= -1) return 180;
  return std::acos(x) * kDegreesPerRadian;
}
