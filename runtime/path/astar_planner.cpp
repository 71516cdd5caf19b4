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
  if (params.width <= 0 || params.height <= 0 || params.grid == nullptr) return 0;
  if (!Inside(params.startX, params.startY, params) || !Inside(params.goalX, params.goalY, params)) {
    return 0;
  }
  if (params.startX == params.goalX && params.startY == params.goalY) return 0;
  if (params.poolSize < 0 || params.openCapacity < 0) return 0;
  // Pool and open list sizes are 32-bit counts of cells.
  const std::int64_t cells = std::int64_t{params.width} * params.height;
  if (cells > INT32_MAX) return 0;

  costMap_.reset();
  openCells_.reset();
  try {
    costMap_ = std::make_unique<float[]>(static_cast<std::size_t>(cells));
    openCells_ = std::make_unique<Node*[]>(static_cast<std::size_t>(cells));
  } catch (const std::bad_alloc&) {
    costMap_.reset();
    return 0;
  }
  if (!BuildCostMap(params.grid, cells, costMap_.get())) return 0;

  if (!factory_.allocate(params.poolSize != 0 ? params.poolSize : cells) ||
      !open_.allocate(params.openCapacity != 0 ? params.openCapacity : cells) ||
      !closed_.allocate(params.hashBits)) {
    return 0;
  }
  params_ = params;
  params_.weight = ClampWeight(params.weight);
  params_.grid = nullptr;  // the values live on in the cost map only
  passCount_ = 0;
  result_ = nullptr;
  done_ = true;
  configured_ = true;
  return 1;
}

bool AStarPlanner::walkable(std::int64_t x, std::int64_t y) const {
  return Inside(x, y, params_) && cellCost(x, y) != kBlockedCell;
}

void AStarPlanner::recycleNodes() {
  for (std::int64_t i = 0; i < open_.size(); ++i) {
    const Node* node = open_.at(i);
    openCells_[cellIndex(node->x, node->y)] = nullptr;
  }
  open_.clear();
  closed_.clear();
  factory_.releaseAll();
}

void AStarPlanner::beginSearch() {
  Planner::beginSearch();
  recycleNodes();
  if (!configured_) {
    done_ = true;
    return;
  }
  // A path must not leave from or end in a wall: the open list stays empty.
  if (!walkable(params_.startX, params_.startY) || !walkable(params_.goalX, params_.goalY)) return;
  Node* start = factory_.get();
  if (start == nullptr) return;
  start->x = params_.startX;
  start->y = params_.startY;
  openInsert(start);
}

int AStarPlanner::search() {
  ++passCount_;
  if (done_) return 1;
  const float diagonalFactor = (params_.flags & 0xFF) != 0 ? kRoot2 : 1.0f;
  const bool diagonalSteps = (params_.flags & 0xFF00) != 0;
  const bool noCornerCutting = (params_.flags & 0xFF0000) != 0;
  done_ = true;
  for (;;) {
    Node* current = open_.back();
    if (current == nullptr) return 1;
    open_.popBack();
    openCells_[cellIndex(current->x, current->y)] = nullptr;
    if (current->x == params_.goalX && current->y == params_.goalY) {
      closed_.insert(current);
      result_ = current;
      return 1;
    }
    for (const Direction& d : kDirections) {
      if (d.diagonal && !diagonalSteps) continue;
      const std::int64_t nx = std::int64_t{current->x} + d.dx;
      const std::int64_t ny = std::int64_t{current->y} + d.dy;
      if (!walkable(nx, ny)) continue;
      if (d.diagonal && noCornerCutting && (!walkable(nx, current->y) || !walkable(current->x, ny))) {
        continue;
      }
      const float step = d.diagonal ? cellCost(nx, ny) * diagonalFactor : cellCost(nx, ny);
      const float g = current->g + step;
      if (!(g <= FLT_MAX)) continue;  // a cost beyond float range cannot be ordered
      if (!relax(current, static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny), g)) {
        return 1;  // pool or open list used up: no result rather than a missing node
      }
    }
    closed_.insert(current);
  }
}

bool AStarPlanner::relax(Node* current, std::int32_t x, std::int32_t y, float g) {
  const std::int64_t h = std::llabs(std::int64_t{params_.goalX} - x) +
                         std::llabs(std::int64_t{params_.goalY} - y);
  const float f = (static_cast<float>(h) - g) * params_.weight + g;

  if (Node* node = closed_.find(x, y)) {
    if (node->g <= g) return true;
    closed_.unlinkFound();
    node->parent = current;
    node->g = g;
    node->f = f;
    return openInsert(node);
  }
  if (Node* node = openCells_[cellIndex(x, y)]) {
    if (node->g <= g) return true;
    if (!open_.erase(openPosition(node))) return false;  // never expected: lists disagree
    openCells_[cellIndex(x, y)] = nullptr;
    node->parent = current;
    node->g = g;
    node->f = f;
    return openInsert(node);
  }
  Node* node = factory_.get();
  if (node == nullptr) return false;
  node->parent = current;
  node->x = x;
  node->y = y;
  node->g = g;
  node->f = f;
  return openInsert(node);
}

namespace {

// First position whose key is not above f, in a list sorted from the largest
// key (front) to the smallest (back).
std::int64_t FirstNotAbove(const FixedDeque<Node*>& list, float f) {
  std::int64_t low = 0;
  std::int64_t high = list.size();
  while (low < high) {
    const std::int64_t mid = low + (high - low) / 2;
    if (list.at(mid)->f > f) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

}  // namespace

bool AStarPlanner::openInsert(Node* node) {
  // In front of equal keys, so among equals the earliest inserted leaves first.
  if (!open_.insert(FirstNotAbove(open_, node->f), node)) return false;
  openCells_[cellIndex(node->x, node->y)] = node;
  return true;
}

std::int64_t AStarPlanner::openPosition(const Node* node) const {
  for (std::int64_t i = FirstNotAbove(open_, node->f); i < open_.size(); ++i) {
    const Node* candidate = open_.at(i);
    if (candidate == node) return i;
    if (candidate->f != node->f) break;
  }
  return -1;
}

void AStarPlanner::reset() {
  Planner::reset();
  recycleNodes();
}

std::int64_t AStarPlanner::pathNodeCount() const {
  std::int64_t count = 0;
  // Parent links never form a loop; the bound only makes sure of it.
  for (const Node* node = result_; node != nullptr && count <= factory_.inUse();
       node = node->parent) {
    ++count;
  }
  return count;
}

}  // namespace ravelin::path
