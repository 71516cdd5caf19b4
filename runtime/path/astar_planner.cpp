#include "path/astar_planner.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

#include "path/cost_map.h"

namespace ravelin::path {

namespace {

constexpr float kRoot2 = 1.4142137f;
// A cell costs at least 2 and a diagonal step at least its cell.
constexpr float kCheapestStep = kCheapestCellCost;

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

int AStarPlanner::Configure(const PlannerParams& params) {
  Reset();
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
  if ((cells_.Cells() != cells && !cells_.Allocate(cells)) ||
      ((open_.Cells() != cells || open_.Capacity() != openCapacity) &&
       !open_.Allocate(cells, openCapacity))) {
    return 0;
  }
  try {
    path_.reserve(static_cast<std::size_t>(cells));  // address room only: nodes are written as a path needs them
  } catch (const std::bad_alloc&) {
    return 0;
  }
  cells_.SetLimit(poolSize);
  params_ = params;
  params_.weight = ClampWeight(params.weight);
  cheapest_ = cheapest;
  passCount_ = 0;
  result_ = nullptr;
  done_ = true;
  configured_ = true;
  return 1;
}

void AStarPlanner::Recycle() {
  open_.Clear();
  cells_.ForgetAll();
  closedCount_ = 0;
  path_.clear();
}

void AStarPlanner::BeginSearch() {
  Planner::BeginSearch();
  Recycle();
  if (!configured_) {
    done_ = true;
    return;
  }
  // A path must not leave from or end in a wall: the open list stays empty.
  if (!GridWalkable(params_.startX, params_.startY) || !GridWalkable(params_.goalX, params_.goalY)) {
    return;
  }
  const std::size_t start = CellIndex(params_.startX, params_.startY);
  if (!cells_.Reach(start, 0.0f, CellStates::kNoStep)) return;
  cells_.SetOpen(start, open_.Push(static_cast<std::int32_t>(start), 0.0f));
}

int AStarPlanner::Search() {
  ++passCount_;
  if (done_) return 1;
  done_ = true;
  if (params_.grid != nullptr) {
    Run(params_.grid);
  } else {
    Run(params_.intGrid);
  }
  return 1;
}

template <typename Value>
void AStarPlanner::Run(const Value* values) {
  const float diagonalFactor = (params_.flags & 0xFF) != 0 ? kRoot2 : 1.0f;
  const bool diagonalSteps = (params_.flags & 0xFF00) != 0;
  const bool noCornerCutting = (params_.flags & 0xFF0000) != 0;
  // Read once: the compiler cannot tell that the cell arrays written below never alias them.
  const std::int64_t width = params_.width;
  const std::int64_t height = params_.height;
  const std::int64_t goalX = params_.goalX;
  const std::int64_t goalY = params_.goalY;
  const float weight = params_.weight;
  const double cheapest = cheapest_;
  const auto goal = static_cast<std::size_t>(goalY * width + goalX);
  auto walkable = [&](std::int64_t x, std::int64_t y) {
    return x >= 0 && x < width && y >= 0 && y < height && values[y * width + x] > 0;
  };
  for (;;) {
    const std::int32_t current = open_.Pop();
    if (current == OpenList::kNone) return;
    const auto cell = static_cast<std::size_t>(current);
    cells_.SetOpen(cell, false);
    ++closedCount_;
    if (cell == goal) {
      KeepPath();
      return;
    }
    const std::int64_t x = current % width;
    const std::int64_t y = current / width;
    const float g = cells_.G(cell);
    // No step costs less than kCheapestStep, so a neighbour already reached at
    // no more than this cannot get cheaper through this cell: it is passed by
    // without reading the grid (most neighbours are, on most grids).
    const float leastG = g + kCheapestStep;
    // The cell expanded next most likely is the one now first on the list:
    // the rows above and below it are seldom in the cache yet.
    if (const std::int32_t upcoming = open_.First(); upcoming != OpenList::kNone) {
      const std::int64_t u = upcoming;
      if (u >= width) {
        __builtin_prefetch(values + u - width);
        cells_.Prefetch(static_cast<std::size_t>(u - width));
      }
      if (u + width < width * height) {
        __builtin_prefetch(values + u + width);
        cells_.Prefetch(static_cast<std::size_t>(u + width));
      }
    }
    // Offers neighbour (nx, ny), inside the grid, reached by `step`; false
    // when the search has to end.
    auto visit = [&](std::int64_t nx, std::int64_t ny, int step) __attribute__((always_inline)) {
      const auto next = static_cast<std::size_t>(ny * width + nx);
      const bool reached = cells_.Reached(next);
      if (reached && cells_.G(next) <= leastG) return true;
      const Value value = values[next];
      if (!(value > 0)) return true;  // a wall; NaN is no value above 0 either
      const bool diagonal = kDirections[step].diagonal;
      if (diagonal && noCornerCutting && (!walkable(nx, y) || !walkable(x, ny))) return true;
      const float cost = CellCost(value, cheapest);
      const float nextG = g + (diagonal ? cost * diagonalFactor : cost);
      if (!(nextG <= FLT_MAX)) return true;  // a cost beyond float range cannot be ordered
      if (reached && cells_.G(next) <= nextG) return true;
      const std::int64_t h = std::llabs(goalX - nx) + std::llabs(goalY - ny);
      const float f = (static_cast<float>(h) - nextG) * weight + nextG;
      // Cell limit or open list used up: no result rather than a missing node.
      return Offer(next, reached, nextG, f, step);
    };
    if (!diagonalSteps) {
      // The four side steps in the order of kDirections.
      if ((y > 0 && !visit(x, y - 1, 1)) || (x + 1 < width && !visit(x + 1, y, 3)) ||
          (x > 0 && !visit(x - 1, y, 4)) || (y + 1 < height && !visit(x, y + 1, 6))) {
        return;
      }
      continue;
    }
    for (int step = 0; step < 8; ++step) {
      const std::int64_t nx = x + kDirections[step].dx;
      const std::int64_t ny = y + kDirections[step].dy;
      if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
      if (!visit(nx, ny, step)) return;
    }
  }
}

bool AStarPlanner::Offer(std::size_t cell, bool reached, float g, float f, int step) {
  const auto listed = static_cast<std::int32_t>(cell);
  if (!reached) return cells_.Reach(cell, g, step) && open_.Push(listed, f);
  const bool open = cells_.Open(cell);
  cells_.Improve(cell, g, step);
  if (open) {
    open_.Requeue(listed, f);
    return true;
  }
  --closedCount_;  // a cheaper way into a closed cell opens it again
  if (!open_.Push(listed, f)) return false;
  cells_.SetOpen(cell, true);
  return true;
}

void AStarPlanner::KeepPath() {
  // Each cell's step leads back to the cell it was reached from. Steps never
  // form a loop; the bound only makes sure of it.
  std::int64_t x = params_.goalX;
  std::int64_t y = params_.goalY;
  for (;;) {
    const std::size_t cell = CellIndex(x, y);
    const int step = cells_.Step(cell);
    Node node;
    node.x = static_cast<std::int32_t>(x);
    node.y = static_cast<std::int32_t>(y);
    node.g = cells_.G(cell);
    if (step != CellStates::kNoStep) {
      const std::int64_t h = std::llabs(params_.goalX - x) + std::llabs(params_.goalY - y);
      node.f = (static_cast<float>(h) - node.g) * params_.weight + node.g;
    }
    path_.push_back(node);  // within the reserved room
    if (step == CellStates::kNoStep || static_cast<std::int64_t>(path_.size()) >= cells_.ReachedCount()) break;
    x -= kDirections[step].dx;
    y -= kDirections[step].dy;
  }
  for (std::size_t i = 0; i + 1 < path_.size(); ++i) path_[i].parent = &path_[i + 1];
  result_ = &path_.front();
}

void AStarPlanner::Reset() {
  Planner::Reset();
  Recycle();
}

std::int64_t AStarPlanner::PathNodeCount() const {
  return result_ != nullptr ? static_cast<std::int64_t>(path_.size()) : 0;
}

}  // namespace ravelin::path
