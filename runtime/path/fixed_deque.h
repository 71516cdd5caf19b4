// Ring buffer of fixed capacity: the planner's open list. Every operation that
// would go beyond the capacity or the current size refuses instead.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

namespace ravelin::path {

template <typename T>
class FixedDeque {
 public:
  // Replaces the storage with room for `capacity` elements, empty. False (and
  // no room at all) when capacity is negative or the memory cannot be had.
  bool allocate(std::int64_t capacity) {
    items_.reset();
    capacity_ = 0;
    clear();
    if (capacity < 0) return false;
    try {
      items_ = std::make_unique<T[]>(static_cast<std::size_t>(capacity));
    } catch (const std::bad_alloc&) {
      return false;
    }
    capacity_ = capacity;
    return true;
  }

  std::int64_t capacity() const { return capacity_; }
  std::int64_t size() const {
    if (empty_) return 0;
    return tail_ > head_ ? tail_ - head_ : capacity_ - head_ + tail_;
  }
  bool empty() const { return empty_; }
  bool full() const { return size() == capacity_; }

  // Element i counted from the head; T{} outside 0 <= i < size().
  T at(std::int64_t i) const {
    if (i < 0 || i >= size()) return T{};
    return items_[slot(i)];
  }
  T back() const { return empty_ ? T{} : items_[slot(size() - 1)]; }

  void popBack() {
    if (empty_) return;
    tail_ = tail_ == 0 ? capacity_ - 1 : tail_ - 1;
    empty_ = tail_ == head_;
  }
  bool pushBack(T value) { return insert(size(), value); }
  bool pushFront(T value) {
    if (full()) return false;
    head_ = head_ == 0 ? capacity_ - 1 : head_ - 1;
    items_[static_cast<std::size_t>(head_)] = value;
    empty_ = false;
    return true;
  }

  // Puts value at position i (0 <= i <= size()), moving the elements from i on
  // one place towards the tail.
  bool insert(std::int64_t i, T value) {
    const std::int64_t count = size();
    if (i < 0 || i > count || count == capacity_) return false;
    tail_ = tail_ + 1 == capacity_ ? 0 : tail_ + 1;
    for (std::int64_t k = count; k > i; --k) items_[slot(k)] = items_[slot(k - 1)];
    items_[slot(i)] = value;
    empty_ = false;
    return true;
  }
  // Removes the element at position i, moving the following ones up.
  bool erase(std::int64_t i) {
    const std::int64_t count = size();
    if (i < 0 || i >= count) return false;
    for (std::int64_t k = i; k + 1 < count; ++k) items_[slot(k)] = items_[slot(k + 1)];
    popBack();
    return true;
  }

  void clear() {
    head_ = 0;
    tail_ = 0;
    empty_ = true;
  }

 private:
  std::size_t slot(std::int64_t i) const {
    const std::int64_t s = head_ + i;
    return static_cast<std::size_t>(s >= capacity_ ? s - capacity_ : s);
  }

  std::unique_ptr<T[]> items_;
  std::int64_t capacity_ = 0;
  std::int64_t head_ = 0;
  std::int64_t tail_ = 0;  // one past the last element
  bool empty_ = true;      // tells an empty ring from a full one when head_ == tail_
};

}  // namespace ravelin::path
