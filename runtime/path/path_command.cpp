// PATH_FIND: the program's entry to the A* planner.
#include <cmath>

#include "path/astar_planner.h"
#include "ravelin.h"

namespace ravelin::path {
namespace {

float CommandWeight(RtNumber weight) {
  // Clamped in double: a double beyond float range must not be converted.
  if (!(weight > 0.0)) return 0.0f;  // NaN included
  return weight > 1.0 ? 1.0f : static_cast<float>(weight);
}

// One planner per thread, kept between calls: a program that searches grids
// of one size again and again allocates the planner's buffers once.
AStarPlanner& CommandPlanner() {
  thread_local AStarPlanner planner;
  return planner;
}

void SetGrid(PlannerParams& params, const double* values) { params.grid = values; }
void SetGrid(PlannerParams& params, const std::int32_t* values) { params.intGrid = values; }

// Searches on grid values laid out row by row (numbers or integers) and writes
// the cells of the path as rows (x, y) of `path`. A refused search leaves the
// path as it was; a search without a result empties it.
template <typename Value, typename PathArray>
RtInt FindPath(const Value* values, std::int32_t width, std::int32_t height, PathArray& path,
               RtNumber weight, RtInt startX, RtInt startY, RtInt goalX, RtInt goalY) {
  PlannerParams params;
  params.startX = startX;
  params.startY = startY;
  params.goalX = goalX;
  params.goalY = goalY;
  params.flags = kDiagonalCostsRoot2;  // no diagonal steps
  params.weight = CommandWeight(weight);
  params.width = width;
  params.height = height;
  SetGrid(params, values);

  AStarPlanner& planner = CommandPlanner();
  if (planner.Configure(params) == 0) return 0;
  planner.BeginSearch();
  planner.Search();
  const Node* goal = planner.Result();
  if (goal == nullptr) {
    path.Redim(0);
    planner.Reset();
    return 0;
  }
  const auto rows = static_cast<std::int32_t>(planner.PathNodeCount());
  path.Redim(rows, 2);
  std::int32_t row = rows - 1;
  for (const Node* node = goal; node != nullptr && row >= 0; node = node->parent, --row) {
    path(row, 0) = node->x;
    path(row, 1) = node->y;
  }
  planner.Reset();
  return path.Dim1();
}

}  // namespace
}  // namespace ravelin::path

RtInt PATH_FIND(const RtArray& grid, RtIntArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY) {
  return ravelin::path::FindPath(grid.Elements(), grid.Dim1(), grid.Dim2(), path, weight, startX,
                                 startY, goalX, goalY);
}

// An integer grid is read in place, each value as the number it converts to.
RtInt PATH_FIND(const RtIntArray& grid, RtIntArray& path, RtNumber weight, RtInt startX,
                RtInt startY, RtInt goalX, RtInt goalY) {
  return ravelin::path::FindPath(grid.Elements(), grid.Dim1(), grid.Dim2(), path, weight, startX,
                                 startY, goalX, goalY);
}

RtInt PATH_FIND(const RtArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY) {
  return ravelin::path::FindPath(grid.Elements(), grid.Dim1(), grid.Dim2(), path, weight, startX,
                                 startY, goalX, goalY);
}

RtInt PATH_FIND(const RtIntArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY) {
  return ravelin::path::FindPath(grid.Elements(), grid.Dim1(), grid.Dim2(), path, weight, startX,
                                 startY, goalX, goalY);
}
