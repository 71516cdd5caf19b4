// The planner's closed list: nodes chained in 2^bits buckets by cell.
#pragma once

#include <cstdint>
#include <memory>

#include "path/node.h"

namespace ravelin::path {

class NodeHashTable {
 public:
  static constexpr int kMaxBits = 24;

  // Bits actually used for a request: odd counts round down, the range is 0..24.
  static int UsableBits(std::int32_t bits);

  // Replaces the buckets with 2^UsableBits(bits) empty ones. False (and no
  // buckets) when the memory cannot be had.
  bool allocate(std::int32_t bits);

  int bits() const { return bits_; }
  std::int64_t bucketCount() const { return bucketCount_; }
  std::int64_t size() const { return size_; }
  std::uint32_t bucketOf(std::int32_t x, std::int32_t y) const;

  // Puts node (of a cell inside the grid) at the front of its bucket; false when
  // it is already in the table or there are no buckets.
  bool insert(Node* node);
  // The node of cell (x, y), or null. Remembers where it was found for unlinkFound.
  Node* find(std::int32_t x, std::int32_t y);
  // Unlinks the node of the last successful find; false when the table changed
  // since then, so a stale position is never written through.
  bool unlinkFound();
  void clear();

 private:
  void forgetFound() {
    foundLink_ = nullptr;
    foundNode_ = nullptr;
  }

  std::unique_ptr<Node*[]> buckets_;
  std::int64_t bucketCount_ = 0;
  std::int64_t size_ = 0;
  int bits_ = 0;
  std::uint32_t mask_ = 0;
  Node** foundLink_ = nullptr;  // the link that points at foundNode_
  Node* foundNode_ = nullptr;
};

}  // namespace ravelin::path
