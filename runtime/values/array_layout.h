// Storage helpers shared by the array kinds: the capacity rule and the walk over
// the elements two shapes have in common (for redimensions that keep contents).
#pragma once

#include <algorithm>

#include "ravelin.h"

namespace ravelin {

// Calls visit(fromOffset, toOffset) for every index that is valid in both shapes.
template <typename Visit>
void ForEachSharedElement(const ArrayShape& from, const ArrayShape& to, Visit visit) {
  // Indices an extent accepts: an unused dimension (0) still accepts index 0.
  const auto accepted = [](std::int32_t extent, bool first) -> std::int32_t {
    if (extent == 0 && !first) return 1;
    return std::max(extent, std::int32_t{0});
  };
  const std::int32_t n1 = std::min(accepted(from.Dim1(), true), accepted(to.Dim1(), true));
  const std::int32_t n2 = std::min(accepted(from.Dim2(), false), accepted(to.Dim2(), false));
  const std::int32_t n3 = std::min(accepted(from.Dim3(), false), accepted(to.Dim3(), false));
  const std::int32_t n4 = std::min(accepted(from.Dim4(), false), accepted(to.Dim4(), false));
  for (std::int32_t i4 = 0; i4 < n4; ++i4) {
    for (std::int32_t i3 = 0; i3 < n3; ++i3) {
      for (std::int32_t i2 = 0; i2 < n2; ++i2) {
        for (std::int32_t i1 = 0; i1 < n1; ++i1) {
          visit(from.OffsetOf(i1, i2, i3, i4), to.OffsetOf(i1, i2, i3, i4));
        }
      }
    }
  }
}

// Storage size for `needed` elements: the next multiple of `granule` strictly above it.
inline std::int64_t RoundedCapacity(std::int64_t needed, std::int64_t granule) {
  return needed / granule * granule + granule;
}

}  // namespace ravelin
