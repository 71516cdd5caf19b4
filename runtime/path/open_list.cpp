#include "path/open_list.h"

#include <new>

namespace ravelin::path {

bool OpenList::allocate(std::int64_t cells, std::int64_t capacity) {
  queues_.reset();
  next_.reset();
  previous_.reset();
  cells_ = 0;
  capacity_ = 0;
  clear();
  if (cells < 0 || capacity < 0 || cells > INT32_MAX || capacity > INT32_MAX) return false;
  try {
    // A queue holds at least one cell, so no more queues than room for cells.
    queues_ = std::make_unique_for_overwrite<Queue[]>(static_cast<std::size_t>(capacity));
    next_ = std::make_unique_for_overwrite<std::int32_t[]>(static_cast<std::size_t>(cells));
    previous_ = std::make_unique_for_overwrite<std::int32_t[]>(static_cast<std::size_t>(cells));
  } catch (const std::bad_alloc&) {
    queues_.reset();
    next_.reset();
    return false;
  }
  cells_ = cells;
  capacity_ = capacity;
  return true;
}

std::int64_t OpenList::firstNotAbove(float f) const {
  std::int64_t low = 0;
  std::int64_t high = queueCount_;
  // The key wanted is most often at or near the back, where the smallest wait.
  if (high > 0 && queues_[static_cast<std::size_t>(high - 1)].f > f) return high;
  while (low < high) {
    const std::int64_t mid = low + (high - low) / 2;
    if (queues_[static_cast<std::size_t>(mid)].f > f) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

void OpenList::append(std::int32_t cell, float f) {
  const std::int64_t at = firstNotAbove(f);
  next_[static_cast<std::size_t>(cell)] = kNone;
  if (at < queueCount_ && queues_[static_cast<std::size_t>(at)].f == f) {
    Queue& q = queues_[static_cast<std::size_t>(at)];
    next_[static_cast<std::size_t>(q.last)] = cell;
    previous_[static_cast<std::size_t>(cell)] = q.last;
    q.last = cell;
    return;
  }
  for (std::int64_t k = queueCount_; k > at; --k) {
    queues_[static_cast<std::size_t>(k)] = queues_[static_cast<std::size_t>(k - 1)];
  }
  queues_[static_cast<std::size_t>(at)] = {f, cell, cell};
  previous_[static_cast<std::size_t>(cell)] = kNone;
  ++queueCount_;
}

void OpenList::unlink(std::int32_t cell, float f) {
  const std::int64_t at = firstNotAbove(f);  // the cell's queue: its key is f
  Queue& q = queues_[static_cast<std::size_t>(at)];
  const std::int32_t before = previous_[static_cast<std::size_t>(cell)];
  const std::int32_t after = next_[static_cast<std::size_t>(cell)];
  if (before == kNone) {
    q.first = after;
  } else {
    next_[static_cast<std::size_t>(before)] = after;
  }
  if (after == kNone) {
    q.last = before;
  } else {
    previous_[static_cast<std::size_t>(after)] = before;
  }
  if (q.first != kNone) return;
  --queueCount_;
  for (std::int64_t k = at; k < queueCount_; ++k) {
    queues_[static_cast<std::size_t>(k)] = queues_[static_cast<std::size_t>(k + 1)];
  }
}

bool OpenList::push(std::int32_t cell, float f) {
  if (size_ == capacity_) return false;
  append(cell, f);
  ++size_;
  return true;
}

std::int32_t OpenList::pop() {
  if (queueCount_ == 0) return kNone;
  Queue& q = queues_[static_cast<std::size_t>(queueCount_ - 1)];
  const std::int32_t cell = q.first;
  q.first = next_[static_cast<std::size_t>(cell)];
  if (q.first == kNone) {
    --queueCount_;
  } else {
    previous_[static_cast<std::size_t>(q.first)] = kNone;
  }
  --size_;
  return cell;
}

void OpenList::requeue(std::int32_t cell, float oldF, float newF) {
  unlink(cell, oldF);
  append(cell, newF);
}

}  // namespace ravelin::path
