// What a search knows about each grid cell, in arrays indexed by cell so that
// neighbouring cells sit side by side and a cell is found without a search:
// whether the search reached it and whether it waits on the open list (one
// small mark), its cost from the start, its key, and the cell it was reached
// from. All are allocated before a search, so the search itself never
// allocates. Starting the next search forgets every cell at once: a mark
// counts only while it carries the current search's number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ravelin::path {

class CellStates {
 public:
  static constexpr std::int32_t kNoCell = -1;

  // Room for `cells` cells, none reached; a search may reach all of them
  // until setLimit says otherwise. False (and no room) when cells is negative
  // or beyond 32-bit cell numbers, or the memory cannot be had.
  bool allocate(std::int64_t cells);
  // How many cells one search may reach (clamped to 0 … cells).
  void setLimit(std::int64_t limit);

  std::int64_t cells() const { return cells_; }
  std::int64_t limit() const { return limit_; }
  std::int64_t reachedCount() const { return reachedCount_; }

  // Every cell number below must be below cells().
  bool reached(std::size_t cell) const { return (mark_[cell] >> 1) == search_; }
  bool open(std::size_t cell) const { return mark_[cell] == OpenMark(); }
  // Marks a cell the search has not reached as reached and open, with no
  // parent; false once the search reached as many cells as the limit allows.
  bool reach(std::size_t cell) {
    if (reachedCount_ >= limit_) return false;
    ++reachedCount_;
    mark_[cell] = OpenMark();
    parent_[cell] = kNoCell;
    return true;
  }
  void setOpen(std::size_t cell, bool open) { mark_[cell] = open ? OpenMark() : ClosedMark(); }

  float g(std::size_t cell) const { return g_[cell]; }
  float f(std::size_t cell) const { return f_[cell]; }
  std::int32_t parent(std::size_t cell) const { return parent_[cell]; }
  void set(std::size_t cell, float g, float f, std::int32_t parent) {
    g_[cell] = g;
    f_[cell] = f;
    parent_[cell] = parent;
  }

  // Every cell unreached again, for the next search.
  void forgetAll();

 private:
  std::uint16_t OpenMark() const { return static_cast<std::uint16_t>(search_ << 1 | 1u); }
  std::uint16_t ClosedMark() const { return static_cast<std::uint16_t>(search_ << 1); }

  std::unique_ptr<std::uint16_t[]> mark_;  // search number * 2, + 1 while open
  std::unique_ptr<float[]> g_;
  std::unique_ptr<float[]> f_;
  std::unique_ptr<std::int32_t[]> parent_;
  std::int64_t cells_ = 0;
  std::int64_t limit_ = 0;
  std::int64_t reachedCount_ = 0;
  std::uint32_t search_ = 1;  // marks start at search 0: unreached
};

}  // namespace ravelin::path
