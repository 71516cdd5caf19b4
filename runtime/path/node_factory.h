// Pool of nodes allocated before a search, so the search itself never allocates.
#pragma once

#include <cstdint>
#include <memory>

#include "path/node.h"

namespace ravelin::path {

class NodeFactory {
 public:
  // Replaces the pool with `count` fresh nodes, all free. False (and an empty
  // pool) when count is negative or the memory cannot be had.
  bool allocate(std::int64_t count);

  // Next free node, cleared; null when the pool is used up.
  Node* get();
  // Gives a node back. The node is written into the freed slot, so nodes may
  // come back in any order without a live node being handed out twice. False
  // for a node that is not from this pool or when nothing is handed out.
  bool put(Node* node);
  // Every node free again (all earlier nodes are dead).
  void releaseAll();

  std::int64_t capacity() const { return count_; }
  std::int64_t inUse() const { return next_; }

 private:
  std::unique_ptr<Node[]> nodes_;
  std::unique_ptr<Node*[]> slots_;  // slots_[next_..count_) are free
  std::int64_t count_ = 0;
  std::int64_t next_ = 0;
};

}  // namespace ravelin::path
