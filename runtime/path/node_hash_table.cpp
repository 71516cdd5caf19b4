/*
 * Keeps nodes in buckets chained through each node's chain field, the bucket picked by the low
 * bits of x and y side by side. find remembers the link it stopped at, so unlinkFound can splice
 * that node out without searching again; allocate, insert, clear and every find drop the old
 * record.
 */
#include "path/node_hash_table.h"

#include <new>

namespace ravelin::path {

int NodeHashTable::UsableBits(std::int32_t bits) {
  if (bits <= 0) return 0;
  if (bits >= kMaxBits) return kMaxBits;
  // Odd counts round down, 7 to 6, so x and y get equal shares of the bits.
  return bits & ~1;
}

bool NodeHashTable::allocate(std::int32_t bits) {
  buckets_.reset();
  bucketCount_ = 0;
  size_ = 0;
  forgetFound();
  bits_ = UsableBits(bits);
  // With 6 bits the mask is 7: three bits of x and three of y pick one of 64 buckets.
  mask_ = (std::uint32_t{1} << (bits_ / 2)) - 1;
  const std::int64_t count = std::int64_t{1} << bits_;
  try {
    buckets_ = std::make_unique<Node*[]>(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  bucketCount_ = count;
  return true;
}

std::uint32_t NodeHashTable::bucketOf(std::int32_t x, std::int32_t y) const {
  return (static_cast<std::uint32_t>(x) & mask_) |
         ((static_cast<std::uint32_t>(y) & mask_) << (bits_ / 2));
}

bool NodeHashTable::insert(Node* node) {
  if (node == nullptr || bucketCount_ == 0) return false;
  Node*& head = buckets_[bucketOf(node->x, node->y)];
  // Compares pointers, so a different node for the same cell is still inserted.
  for (Node* n = head; n != nullptr; n = n->chain) {
    if (n == node) return false;
  }
  node->chain = head;
  head = node;
  ++size_;
  forgetFound();
  return true;
}

Node* NodeHashTable::find(std::int32_t x, std::int32_t y) {
  forgetFound();
  if (bucketCount_ == 0) return nullptr;
  for (Node** link = &buckets_[bucketOf(x, y)]; *link != nullptr; link = &(*link)->chain) {
    if ((*link)->x == x && (*link)->y == y) {
      foundLink_ = link;
      foundNode_ = *link;
      return foundNode_;
    }
  }
  return nullptr;
}

bool NodeHashTable::unlinkFound() {
  if (foundLink_ == nullptr || *foundLink_ != foundNode_) return false;
  *foundLink_ = foundNode_->chain;
  foundNode_->chain = nullptr;
  --size_;
  forgetFound();
  return true;
}

void NodeHashTable::clear() {
  for (std::int64_t i = 0; i < bucketCount_; ++i) buckets_[static_cast<std::size_t>(i)] = nullptr;
  size_ = 0;
  forgetFound();
}

}  // namespace ravelin::path
