#include "path/open_list.h"

#include <algorithm>
#include <new>

namespace ravelin::path {

bool OpenList::Allocate(std::int64_t cells, std::int64_t capacity) {
  queues_.reset();
  links_.reset();
  cells_ = 0;
  capacity_ = 0;
  Clear();
  if (cells < 0 || capacity < 0 || cells > INT32_MAX || capacity > INT32_MAX) return false;
  try {
    // A queue holds at least one cell, so no more queues than room for cells.
    queues_ = std::make_unique_for_overwrite<Queue[]>(static_cast<std::size_t>(capacity));
    links_ = std::make_unique_for_overwrite<Link[]>(static_cast<std::size_t>(cells));
  } catch (const std::bad_alloc&) {
    queues_.reset();
    return false;
  }
  cells_ = cells;
  capacity_ = capacity;
  return true;
}

std::int64_t OpenList::FirstNotAbove(float f) const {
  // The key wanted is most often at or near the back, where the smallest
  // wait: gallop from there, then search the last stretch by halves.
  if (queueCount_ == 0 || queues_[static_cast<std::size_t>(queueCount_ - 1)].f > f) return queueCount_;
  std::int64_t notAbove = queueCount_ - 1;  // a position whose key is not above f
  std::int64_t above = -1;                  // one whose key is, or -1
  for (std::int64_t stride = 1;; stride *= 2) {
    const std::int64_t probe = notAbove - stride;
    if (probe < 0) break;
    if (queues_[static_cast<std::size_t>(probe)].f > f) {
      above = probe;
      break;
    }
    notAbove = probe;
  }
  std::int64_t low = above + 1;
  std::int64_t high = notAbove;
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

void OpenList::Append(std::int32_t cell, float f) {
  const std::int64_t at = FirstNotAbove(f);
  Link& link = links_[static_cast<std::size_t>(cell)];
  link.key = f;
  if (at < queueCount_ && queues_[static_cast<std::size_t>(at)].f == f) {
    Queue& q = queues_[static_cast<std::size_t>(at)];
    links_[static_cast<std::size_t>(q.last)].next = cell;
    link.previous = q.last;
    q.last = cell;
    return;
  }
  Queue* const queues = queues_.get();
  std::copy_backward(queues + at, queues + queueCount_, queues + queueCount_ + 1);
  queues[at] = {f, cell, cell};
  ++queueCount_;
}

void OpenList::Unlink(std::int32_t cell) {
  const Link& link = links_[static_cast<std::size_t>(cell)];
  const std::int64_t at = FirstNotAbove(link.key);  // the cell's queue
  Queue& q = queues_[static_cast<std::size_t>(at)];
  if (cell == q.first && cell == q.last) {
    Queue* const queues = queues_.get();
    std::copy(queues + at + 1, queues + queueCount_, queues + at);
    --queueCount_;
  } else if (cell == q.first) {
    q.first = link.next;
  } else if (cell == q.last) {
    q.last = link.previous;
  } else {
    links_[static_cast<std::size_t>(link.previous)].next = link.next;
    links_[static_cast<std::size_t>(link.next)].previous = link.previous;
  }
}

bool OpenList::Push(std::int32_t cell, float f) {
  if (size_ == capacity_) return false;
  Append(cell, f);
  ++size_;
  return true;
}

std::int32_t OpenList::Pop() {
  if (queueCount_ == 0) return kNone;
  Queue& q = queues_[static_cast<std::size_t>(queueCount_ - 1)];
  const std::int32_t cell = q.first;
  if (cell == q.last) {
    --queueCount_;
  } else {
    q.first = links_[static_cast<std::size_t>(cell)].next;
    // The next pop reads where the new first cell's follower is.
    __builtin_prefetch(&links_[static_cast<std::size_t>(q.first)]);
  }
  --size_;
  return cell;
}

void OpenList::Requeue(std::int32_t cell, float f) {
  Unlink(cell);
  Append(cell, f);
}

}  // namespace ravelin::path
