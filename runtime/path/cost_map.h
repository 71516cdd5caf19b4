// Turns grid values into step costs: walls become -1, walkable cells cost
// value / cheapest + 1, so the cheapest cell costs 2 and the distance
// heuristic never overestimates.
#pragma once

#include <cstdint>

namespace ravelin::path {

inline constexpr float kBlockedCell = -1.0f;

// Writes `cells` costs. A value that is not above 0 (NaN included) is a wall.
// Costs are capped so that no value, however large or small, gives an infinite
// or undefined float. False when no cell is walkable.
bool BuildCostMap(const double* values, std::int64_t cells, float* costs);

}  // namespace ravelin::path
