// Best-first grid search of the A* family. Every buffer is sized by configure,
// so a search allocates nothing; when a buffer runs out the search ends
// without a result instead of going beyond it.
#pragma once

#include <cstdint>
#include <memory>

#include "path/fixed_deque.h"
#include "path/node_factory.h"
#include "path/node_hash_table.h"
#include "path/planner.h"
#include "path/planner_params.h"

namespace ravelin::path {

class AStarPlanner final : public Planner {
 public:
  // 1 when a search can start; 0 for a start or goal outside the grid, start
  // equal to goal, a grid without a walkable cell, a bad size or no memory.
  // Drops the nodes of any earlier search first.
  int configure(const PlannerParams& params);

  void beginSearch() override;  // drops an earlier search, puts the start on the open list
  int search() override;        // the whole search in one call; always 1
  void reset() override;        // every node back to the pool, both lists empty

  float totalCost() const { return result_ != nullptr ? result_->g : -1.0f; }  // -1 when no result
  std::int64_t pathNodeCount() const;  // nodes from the start to the goal, 0 when no result
  std::int64_t openListSize() const { return open_.size(); }
  std::int64_t closedListSize() const { return closed_.size(); }
  const PlannerParams& params() const { return params_; }  // as configured, weight clamped

 private:
  bool walkable(std::int64_t x, std::int64_t y) const;
  float cellCost(std::int64_t x, std::int64_t y) const {
    return costMap_[cellIndex(x, y)];
  }
  // Offers cell (x, y) at cost g through current; false when a buffer ran out.
  bool relax(Node* current, std::int32_t x, std::int32_t y, float g);
  bool openInsert(Node* node);  // sorted by f, largest at the front
  std::int64_t openPosition(const Node* node) const;  // where an open node sits, or -1
  std::size_t cellIndex(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>(y * params_.width + x);
  }
  void recycleNodes();

  NodeFactory factory_;
  PlannerParams params_;
  std::unique_ptr<float[]> costMap_;
  FixedDeque<Node*> open_;
  // The open node of each cell, or null: finding a cell on the open list
  // then needs no scan of the whole list.
  std::unique_ptr<Node*[]> openCells_;
  NodeHashTable closed_;
  bool configured_ = false;
};

}  // namespace ravelin::path
