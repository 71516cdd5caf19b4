// Best-first grid search of the A* family. Every buffer is sized by Configure
// and kept while later configurations need the same sizes, so a search
// allocates nothing and a planner that is used again skips the allocation
// too; when a buffer runs out the search ends without a result instead of
// going beyond it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "path/cell_states.h"
#include "path/node.h"
#include "path/open_list.h"
#include "path/planner.h"
#include "path/planner_params.h"

namespace ravelin::path {

class AStarPlanner final : public Planner {
 public:
  // 1 when a search can start; 0 for a start or goal outside the grid, start
  // equal to goal, no grid or two grids, a grid without a walkable cell, a
  // bad size or no memory. Drops the nodes of any earlier search first.
  int Configure(const PlannerParams& params);

  void BeginSearch() override;  // drops an earlier search, puts the start on the open list
  int Search() override;        // the whole search in one call; always 1
  void Reset() override;        // every cell unreached, both lists empty

  float TotalCost() const { return result_ != nullptr ? result_->g : -1.0f; }  // -1 when no result
  std::int64_t PathNodeCount() const;  // nodes from the start to the goal, 0 when no result
  std::int64_t OpenListSize() const { return open_.Size(); }
  std::int64_t ClosedListSize() const { return closedCount_; }
  const PlannerParams& Params() const { return params_; }  // as configured, weight clamped

 private:
  template <typename Value>
  void Run(const Value* values);
  template <typename Value>
  bool Walkable(const Value* values, std::int64_t x, std::int64_t y) const {
    return x >= 0 && x < params_.width && y >= 0 && y < params_.height &&
           values[CellIndex(x, y)] > 0;  // NaN is no value above 0 either
  }
  bool GridWalkable(std::int64_t x, std::int64_t y) const {
    return params_.grid != nullptr ? Walkable(params_.grid, x, y) : Walkable(params_.intGrid, x, y);
  }
  // Puts a cell on the open list at cost g and key f, reached by `step` from
  // the cell being expanded (a cheaper way into a cell reached before, or the
  // first); false when a buffer ran out.
  bool Offer(std::size_t cell, bool reached, float g, float f, int step);
  // The chain of result nodes from the goal back to the start.
  void KeepPath();
  std::size_t CellIndex(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>(y * params_.width + x);
  }
  void Recycle();

  PlannerParams params_;
  double cheapest_ = 0.0;  // the grid's cheapest walkable value, cost 2
  CellStates cells_;       // every cell reached, open or closed
  OpenList open_;
  std::int64_t closedCount_ = 0;
  std::vector<Node> path_;  // room for the longest path, reserved by Configure
  bool configured_ = false;
};

}  // namespace ravelin::path
