#include "path/cost_map.h"

#include <cfloat>

namespace ravelin::path {

namespace {
// A step costs at most sqrt(2) times its cell, which must stay finite.
constexpr double kMaxCellCost = FLT_MAX / 2.0;
}  // namespace

bool BuildCostMap(const double* values, std::int64_t cells, float* costs) {
  double cheapest = 0.0;
  bool anyWalkable = false;
  for (std::int64_t i = 0; i < cells; ++i) {
    const double value = values[i];
    if (value > 0.0 && (!anyWalkable || value < cheapest)) {
      cheapest = value;
      anyWalkable = true;
    }
  }
  if (!anyWalkable) return false;
  // Dividing in double keeps tiny and huge values from turning into 0 or
  // infinity before the ratio is taken.
  for (std::int64_t i = 0; i < cells; ++i) {
    const double value = values[i];
    if (!(value > 0.0)) {
      costs[i] = kBlockedCell;
      continue;
    }
    const double ratio = value == cheapest ? 1.0 : value / cheapest;
    const double cost = ratio + 1.0;
    costs[i] = static_cast<float>(cost <= kMaxCellCost ? cost : kMaxCellCost);
  }
  return true;
}

}  // namespace ravelin::path
