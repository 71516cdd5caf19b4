// Roots, powers, remainders and absolute values. Remainders by zero give 0
// rather than NaN or a division trap.
#include <cmath>

#include "ravelin.h"

RtNumber MATH_SQRT(RtNumber x) { return std::sqrt(x); }
RtNumber MATH_POW(RtNumber x, RtNumber y) { return std::pow(x, y); }

RtNumber MATH_FMOD(RtNumber x, RtNumber y) { return y == 0 ? 0 : std::fmod(x, y); }

// INT32_MIN % -1 overflows (and traps on x86); its true remainder is 0.
RtInt MATH_MOD(RtInt a, RtInt b) { return b == 0 || b == -1 ? 0 : a % b; }

// A plain comparison keeps -0 and NaN as they are.
RtNumber MATH_ABS(RtNumber x) { return x < 0 ? -x : x; }

// Negated in unsigned arithmetic: INT32_MIN has no positive counterpart and stays as it is.
RtInt MATH_ABS(RtInt x) {
  return x < 0 ? static_cast<RtInt>(0u - static_cast<std::uint32_t>(x)) : x;
}
