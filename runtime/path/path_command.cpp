// PATH_FIND: the program's entry to the A* planner.
#include <cmath>

#include "path/astar_planner.h"
#include "ravelin.h"

namespace ravelin::path {
namespace {

constexpr std::int32_t kCommandHashBits = 8;

float CommandWeight(RtNumber weight) {
  // Clamped in double: a double beyond float range must not be converted.
  if (!(weight > 0.0)) return 0.0f;  // NaN included
  return weight > 1.0 ? 1.0f : static_cast<float>(weight);
}

// Searches on grid values laid out row by row and writes the cells of the path
// as rows (x, y) of `path`. A refused search leaves the path as it was; a
// search without a result empties it.
template <typename PathArray>
RtInt FindPath(const double* values, std::int32_t width, std::int32_t height, PathArray& path,
               RtNumber weight, RtInt startX, RtInt startY, RtInt goalX, RtInt goalY) {
  PlannerParams params;
  params.startX = startX;
  params.startY = startY;
  params.goalX = goalX;
  params.goalY = goalY;
  params.flags = kDiagonalCostsRoot2;  // no diagonal steps
  params.hashBits = kCommandHashBits;
  params.weight = CommandWeight(weight);
  params.width = width;
  params.height = height;
  params.grid = values;

  AStarPlanner planner;
  if (planner.configure(params) == 0) return 0;
  planner.beginSearch();
  planner.search();
  const Node* goal = planner.result();
  if (goal == nullptr) {
    path.redim(0);
    planner.reset();
    return 0;
  }
  const auto rows = static_cast<std::int32_t>(planner.pathNodeCount());
  path.redim(rows, 2);
  std::int32_t row = rows - 1;
  for (const Node* node = goal; node != nullptr && row >= 0; node = node->parent, --row) {
    path(row, 0) = node->x;
    path(row, 1) = node->y;
  }
  planner.reset();
  return path.dim1();
}

// The integer grid as numbers of the same two extents.
RtArray NumberGrid(const RtIntArray& grid) {
  RtArray numbers;
  numbers.redim(grid.dim1(), grid.dim2());
  for (std::int32_t y = 0; y < grid.dim2(); ++y) {
    for (std::int32_t x = 0; x < grid.dim1(); ++x) numbers(x, y) = grid(x, y);
  }
  return numbers;
}

}  // namespace
}  // namespace ravelin::path

RtInt PATH_FIND(const RtArray& grid, RtIntArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY) {
  return ravelin::path::FindPath(grid.elements(), grid.dim1(), grid.dim2(), path, weight, startX,
                                 startY, goalX, goalY);
}

RtInt PATH_FIND(const RtIntArray& grid, RtIntArray& path, RtNumber weight, RtInt startX,
                RtInt startY, RtInt goalX, RtInt goalY) {
  const RtArray numbers = ravelin::path::NumberGrid(grid);
  return PATH_FIND(numbers, path, weight, startX, startY, goalX, goalY);
}

RtInt PATH_FIND(const RtArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY) {
  return ravelin::path::FindPath(grid.elements(), grid.dim1(), grid.dim2(), path, weight, startX,
                                 startY, goalX, goalY);
}

RtInt PATH_FIND(const RtIntArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY) {
  const RtArray numbers = ravelin::path::NumberGrid(grid);
  return PATH_FIND(numbers, path, weight, startX, startY, goalX, goalY);
}
