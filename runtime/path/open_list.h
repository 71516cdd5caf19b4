// The planner's open list: grid cells waiting to be expanded, the smallest
// key first and, among equal keys, the one put on earliest. A cell whose key
// changes counts as put on anew.
//
// Cells of one key wait in a queue of their own (linked through a per-cell
// array), and the queues are kept in an array sorted by key, the smallest at
// the back. Searches on even grids see few distinct keys at a time, so putting
// a cell on and taking one off both cost next to nothing; where most waiting
// cells have keys of their own (uneven costs, diagonal steps) a new key moves
// the queues of smaller keys by one, a memory move. The capacity is fixed; an
// insertion beyond it is refused.
#pragma once

#include <cstdint>
#include <memory>

namespace ravelin::path {

class OpenList {
 public:
  static constexpr std::int32_t kNone = -1;

  // Room for cells 0 … cells - 1, at most `capacity` of them on the list at
  // once, empty. False (and no room) when either is negative, they do not fit
  // 32-bit numbers, or the memory cannot be had.
  bool Allocate(std::int64_t cells, std::int64_t capacity);

  std::int64_t Cells() const { return cells_; }
  std::int64_t Capacity() const { return capacity_; }
  std::int64_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // Puts a cell that is not on the list on it with key f; false when full.
  bool Push(std::int32_t cell, float f);
  // Takes the first cell off; kNone when empty.
  std::int32_t Pop();
  // The first cell, left on the list; kNone when empty.
  std::int32_t First() const { return queueCount_ > 0 ? queues_[static_cast<std::size_t>(queueCount_ - 1)].first : kNone; }
  // A cell on the list goes behind the cells of key f.
  void Requeue(std::int32_t cell, float f);
  void Clear() {
    size_ = 0;
    queueCount_ = 0;
  }

 private:
  struct Queue {
    float f;
    std::int32_t first;
    std::int32_t last;
  };

  // First position whose key is not above f, the queues running from the
  // largest key (front) to the smallest (back).
  std::int64_t FirstNotAbove(float f) const;
  void Append(std::int32_t cell, float f);
  void Unlink(std::int32_t cell);

  // Where a cell on the list waits. The links of a queue's first and last
  // cells are not kept up to date towards the outside: the queue tells them.
  struct Link {
    std::int32_t next;      // the cell behind it in its queue
    std::int32_t previous;  // the cell in front of it
    float key;
  };

  std::unique_ptr<Queue[]> queues_;  // one per distinct key; there are never more than cells on the list
  std::unique_ptr<Link[]> links_;    // one per cell
  std::int64_t queueCount_ = 0;
  std::int64_t cells_ = 0;
  std::int64_t capacity_ = 0;
  std::int64_t size_ = 0;
};

}  // namespace ravelin::path
