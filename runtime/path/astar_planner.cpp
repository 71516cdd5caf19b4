#include "path/astar_planner.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

#include "path/cost_map.h"

namespace ravelin::path {

namespace {

constexpr float kRoot2 = 1.4142137f;

struct Direction {
  int dx;
  int dy;
  bool diagonal;
};
constexpr Direction kDirections[] = {{-1, -1, true}, {0, -1, false}, {1, -1, true},
                                     {1, 0, false},  {-1, 0, false}, {-1, 1, true},
                                     {0, 1, false},  {1, 1, true}};

float ClampWeight(float w) {
  if (!(w > 0.0f)) return 0.0f;  // NaN as well: ordering by cost alone stays optimal
  return w > 1.0f ? 1.0f : w;
}

bool Inside(std::int64_t x, std::int64_t y, const PlannerParams& p) {
  return x >= 0 && x < p.width && y >= 0 && y < p.height;
}

}  // namespace

int AStarPlanner::configure(const PlannerParams& params) {
  reset();
  configured_ = false;
  if (params.width <= 0 || params.height <= 0) return 0;
  if ((params.grid == nullptr) == (params.intGrid == nullptr)) return 0;
  if (!Inside(params.startX, params.startY, params) || !Inside(params.goalX, params.goalY, params)) {
    return 0;
  }
  if (params.startX == params.goalX && params.startY == params.goalY) return 0;
  if (params.poolSize < 0 || params.openCapacity < 0) return 0;
  // Pool and open list sizes are 32-bit counts of cells.
  const std::int64_t cells = std::int64_t{params.width} * params.height;
  if (cells > INT32_MAX) return 0;

  const double cheapest = params.grid != nullptr ? CheapestValue(params.grid, cells)
                                                 : CheapestValue(params.intGrid, cells);
  if (!(cheapest > 0.0)) return 0;

  // Buffers of the sizes asked for are kept: a planner searching the same
  // grid again and again allocates once.
  const std::int64_t poolSize = params.poolSize != 0 ? params.poolSize : cells;
  const std::int64_t openCapacity = params.openCapacity != 0 ? params.openCapacity : cells;
  if ((cells_.cells() != cells && !cells_.allocate(cells)) ||
      ((open_.cells() != cells || open_.capacity() != openCapacity) &&
       !open_.allocate(cells, openCapacity))) {
    return 0;
  }
  try {
    path_.reserve(static_cast<std::size_t>(cells));  // address room only: nodes are written as a path needs them
  } catch (const std::bad_alloc&) {
    return 0;
  }
  cells_.setLimit(poolSize);
  params_ = params;
  params_.weight = ClampWeight(params.weight);
  cheapest_ = cheapest;
  passCount_ = 0;
  result_ = nullptr;
  done_ = true;
  configured_ = true;
  return 1;
}

void AStarPlanner::recycle() {
  open_.clear();
  cells_.forgetAll();
  closedCount_ = 0;
  path_.clear();
}

void AStarPlanner::beginSearch() {
  Planner::beginSearch();
  recycle();
  if (!configured_) {
    done_ = true;
    return;
  }
  // A path must not leave from or end in a wall: the open list stays empty.
  if (!gridWalkable(params_.startX, params_.startY) || !gridWalkable(params_.goalX, params_.goalY)) {
    return;
  }
  const std::size_t start = cellIndex(params_.startX, params_.startY);
  if (!cells_.reach(start)) return;
  cells_.set(start, 0.0f, 0.0f, CellStates::kNoCell);
  cells_.setOpen(start, open_.push(static_cast<std::int32_t>(start), 0.0f));
}

int AStarPlanner::search() {
  ++passCount_;
  if (done_) return 1;
  done_ = true;
  if (params_.grid != nullptr) {
    run(params_.grid);
  } else {
    run(params_.intGrid);
  }
  return 1;
}

template <typename Value>
void AStarPlanner::run(const Value* values) {
  const float diagonalFactor = (params_.flags & 0xFF) != 0 ? kRoot2 : 1.0f;
  const bool diagonalSteps = (params_.flags & 0xFF00) != 0;
  const bool noCornerCutting = (params_.flags & 0xFF0000) != 0;
  const std::size_t goal = cellIndex(params_.goalX, params_.goalY);
  for (;;) {
    const std::int32_t current = open_.pop();
    if (current == OpenList::kNone) return;
    const auto cell = static_cast<std::size_t>(current);
    cells_.setOpen(cell, false);
    ++closedCount_;
    if (cell == goal) {
      keepPath(goal);
      return;
    }
    const std::int64_t x = current % params_.width;
    const std::int64_t y = current / params_.width;
    const float g = cells_.g(cell);
    for (const Direction& d : kDirections) {
      if (d.diagonal && !diagonalSteps) continue;
      const std::int64_t nx = x + d.dx;
      const std::int64_t ny = y + d.dy;
      if (!walkable(values, nx, ny)) continue;
      if (d.diagonal && noCornerCutting && (!walkable(values, nx, y) || !walkable(values, x, ny))) {
        continue;
      }
      const std::size_t next = cellIndex(nx, ny);
      const float cost = CellCost(values[next], cheapest_);
      const float step = d.diagonal ? cost * diagonalFactor : cost;
      const float nextG = g + step;
      if (!(nextG <= FLT_MAX)) continue;  // a cost beyond float range cannot be ordered
      if (!relax(current, next, nx, ny, nextG)) {
        return;  // node limit or open list used up: no result rather than a missing node
      }
    }
  }
}

bool AStarPlanner::relax(std::int32_t from, std::size_t cell, std::int64_t x, std::int64_t y, float g) {
  const std::int64_t h = std::llabs(params_.goalX - x) + std::llabs(params_.goalY - y);
  const float f = (static_cast<float>(h) - g) * params_.weight + g;
  const auto listed = static_cast<std::int32_t>(cell);

  if (cells_.reached(cell)) {
    if (cells_.g(cell) <= g) return true;
    const float oldF = cells_.f(cell);
    cells_.set(cell, g, f, from);
    if (cells_.open(cell)) {
      open_.requeue(listed, oldF, f);
      return true;
    }
    --closedCount_;  // a cheaper way into a closed cell opens it again
    if (!open_.push(listed, f)) return false;
    cells_.setOpen(cell, true);
    return true;
  }
  if (!cells_.reach(cell)) return false;
  cells_.set(cell, g, f, from);
  return open_.push(listed, f);
}

void AStarPlanner::keepPath(std::size_t goal) {
  // Parent links never form a loop; the bound only makes sure of it.
  for (std::int32_t cell = static_cast<std::int32_t>(goal);
       cell != CellStates::kNoCell && static_cast<std::int64_t>(path_.size()) < cells_.reachedCount();
       cell = cells_.parent(static_cast<std::size_t>(cell))) {
    const auto c = static_cast<std::size_t>(cell);
    Node node;
    node.x = static_cast<std::int32_t>(cell % params_.width);
    node.y = static_cast<std::int32_t>(cell / params_.width);
    node.g = cells_.g(c);
    node.f = cells_.f(c);
    path_.push_back(node);  // within the reserved room
  }
  for (std::size_t i = 0; i + 1 < path_.size(); ++i) path_[i].parent = &path_[i + 1];
  result_ = &path_.front();
}

void AStarPlanner::reset() {
  Planner::reset();
  recycle();
}

std::int64_t AStarPlanner::pathNodeCount() const {
  return result_ != nullptr ? static_cast<std::int64_t>(path_.size()) : 0;
}

}  // namespace ravelin::path
