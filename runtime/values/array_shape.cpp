// Extents, strides and rank of arrays.
#include <algorithm>

#include "ravelin.h"

namespace ravelin {

std::int64_t ArrayShape::ElementCount(std::int32_t d1, std::int32_t d2, std::int32_t d3,
                                      std::int32_t d4) {
  if (d1 < 1) return 0;
  // Each step stays below 2^62, and the first product beyond 32 bits stops the
  // count, so four large extents cannot wrap around into a small one.
  std::int64_t count = d1;
  for (const std::int32_t extent : {d2, d3, d4}) {
    count *= std::max(extent, std::int32_t{1});
    if (count > INT32_MAX) return std::int64_t{INT32_MAX} + 1;
  }
  return count;
}

// Strides treat an unused extent as 1, so an unused middle dimension, as in
// (3, 0, 4), cannot make two indices share an element.
void ArrayShape::SetShape(std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4) {
  dim1_ = d1;
  dim2_ = d2;
  dim3_ = d3;
  dim4_ = d4;
  rank_ = d4 != 0 ? 4 : d3 != 0 ? 3 : d2 != 0 ? 2 : d1 != 0 ? 1 : 0;
  count1_ = d1;
  count12_ = count1_ * std::max(d2, std::int32_t{1});
  count123_ = count12_ * std::max(d3, std::int32_t{1});
}

}  // namespace ravelin
