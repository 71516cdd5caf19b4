/*
 * Hands out nodes from one fixed array through a stack of pointers. Slots below next_ are in use:
 * get takes slots_[next_] and clears it, and put writes the returned node back at next_ - 1.
 * allocate must run first, and releaseAll points every slot at its own node again.
 */
#include "path/node_factory.h"

#include <functional>
#include <new>

namespace ravelin::path {

bool NodeFactory::allocate(std::int64_t count) {
  nodes_.reset();
  slots_.reset();
  count_ = 0;
  next_ = 0;
  if (count < 0) return false;
  try {
    nodes_ = std::make_unique<Node[]>(static_cast<std::size_t>(count));
    slots_ = std::make_unique<Node*[]>(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    nodes_.reset();
    return false;
  }
  count_ = count;
  // Fills slots_ with the nodes in array order and sets next_ to 0.
  releaseAll();
  return true;
}

Node* NodeFactory::get() {
  if (next_ >= count_) return nullptr;
  Node* node = slots_[static_cast<std::size_t>(next_++)];
  *node = Node();
  return node;
}

bool NodeFactory::put(Node* node) {
  if (next_ == 0 || node == nullptr) return false;
  // Pointer comparison across arrays is only defined through std::less.
  const std::less<const Node*> before;
  // Refuses a node below the array's start or at or past its end.
  if (before(node, nodes_.get()) || !before(node, nodes_.get() + count_)) return false;
  slots_[static_cast<std::size_t>(--next_)] = node;
  return true;
}

void NodeFactory::releaseAll() {
  for (std::int64_t i = 0; i < count_; ++i) {
    slots_[static_cast<std::size_t>(i)] = &nodes_[static_cast<std::size_t>(i)];
  }
  next_ = 0;
}

}  // namespace ravelin::path
