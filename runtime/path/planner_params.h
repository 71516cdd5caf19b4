// What a planner is asked to do: the grid, the two cells and the search limits.
#pragma once

#include <cstdint>

namespace ravelin::path {

// Flag bytes of PlannerParams::flags.
inline constexpr std::int32_t kDiagonalCostsRoot2 = 0x000001;  // byte 0: a diagonal step costs sqrt(2) times the cell
inline constexpr std::int32_t kDiagonalSteps = 0x000100;       // byte 1: the four diagonal neighbours are visited
inline constexpr std::int32_t kNoCornerCutting = 0x010000;     // byte 2: a diagonal step needs both side cells walkable

struct PlannerParams {
  std::int32_t startX = 0;
  std::int32_t startY = 0;
  std::int32_t goalX = 0;
  std::int32_t goalY = 0;
  std::int32_t flags = 0;
  std::int32_t poolSize = 0;      // nodes in the pool; 0 = one per cell
  std::int32_t openCapacity = 0;  // open list capacity; 0 = one per cell
  std::int32_t hashBits = 8;      // no longer read: closed cells are found by their cell index
  float weight = 0.5f;            // 0 orders by cost, 1 by distance to the goal
  std::int32_t width = 0;
  std::int32_t height = 0;
  // width * height values, cell (x, y) at y * width + x, as numbers or as
  // integers (exactly one of the two). A search reads them, not a copy: they
  // must stay as they are until the planner is configured again.
  const double* grid = nullptr;
  const std::int32_t* intGrid = nullptr;
};

}  // namespace ravelin::path
