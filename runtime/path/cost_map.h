// Turns grid values into step costs: walls become -1, walkable cells cost
// value / cheapest + 1, so the cheapest cell costs 2 and the distance
// heuristic never overestimates. Costs are worked out cell by cell as a search
// reaches them; only the cheapest value needs the whole grid.
#pragma once

#include <cfloat>
#include <cstdint>

namespace ravelin::path {

inline constexpr float kBlockedCell = -1.0f;
inline constexpr float kCheapestCellCost = 2.0f;  // no walkable cell costs less

// The smallest value above 0 among `cells` values (NaN is not above 0); 0 when
// no value is, which leaves no walkable cell.
double CheapestValue(const double* values, std::int64_t cells);
double CheapestValue(const std::int32_t* values, std::int64_t cells);

// Cost of entering a cell of `value`, `cheapest` being the grid's CheapestValue.
// A value that is not above 0 is a wall. Costs are capped so that no value,
// however large or small, gives an infinite or undefined float.
inline float CellCost(double value, double cheapest) {
  // A step costs at most sqrt(2) times its cell, which must stay finite.
  constexpr double kMaxCellCost = FLT_MAX / 2.0;
  if (!(value > 0.0)) return kBlockedCell;
  // Dividing in double keeps tiny and huge values from turning into 0 or
  // infinity before the ratio is taken.
  const double ratio = value == cheapest ? 1.0 : value / cheapest;  // value >= cheapest: never below 1
  const double cost = ratio + 1.0;
  return static_cast<float>(cost <= kMaxCellCost ? cost : kMaxCellCost);
}

}  // namespace ravelin::path
