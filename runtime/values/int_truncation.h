// Numbers that become 32-bit integers (error codes, data items).
#pragma once

#include <cmath>
#include <cstdint>

namespace ravelin {

// The integer part (truncated toward zero) of a number as a 32-bit value. NaN
// reads as 0 and values beyond 32 bits clamp, where a plain conversion would
// be undefined.
inline std::int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace ravelin
