// What a search knows about each grid cell, in one array indexed by cell so
// that neighbouring cells sit side by side and a cell is found without a
// search: a mark (whether the search reached the cell, whether it waits on the
// open list, and which of the eight steps it was reached by) and its cost from
// the start. Eight bytes a cell keep the part of the grid a search works on in
// the processor's caches. The array is allocated before a search, so the
// search itself never allocates. Starting the next search forgets every cell
// at once: a mark counts only while it carries the current search's number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ravelin::path {

class CellStates {
 public:
  static constexpr int kNoStep = -1;

  // Room for `cells` cells, none reached; a search may reach all of them
  // until SetLimit says otherwise. False (and no room) when cells is negative
  // or beyond 32-bit cell numbers, or the memory cannot be had.
  bool Allocate(std::int64_t cells);
  // How many cells one search may reach (clamped to 0 … cells).
  void SetLimit(std::int64_t limit);

  std::int64_t Cells() const { return cells_; }
  std::int64_t Limit() const { return limit_; }
  std::int64_t ReachedCount() const { return reachedCount_; }

  // Every cell number below must be below Cells().
  bool Reached(std::size_t cell) const { return states_[cell].mark >> kSearchShift == search_; }
  bool Open(std::size_t cell) const { return Reached(cell) && (states_[cell].mark & kOpen) != 0; }
  float G(std::size_t cell) const { return states_[cell].g; }
  // The step (0 … 7) the cell was reached by, kNoStep for the start.
  int Step(std::size_t cell) const {
    const std::uint32_t mark = states_[cell].mark;
    return (mark & kHasStep) != 0 ? static_cast<int>(mark >> kStepShift & 7u) : kNoStep;
  }

  // Marks a cell the search has not reached as reached and open, at cost g
  // by `step` (or kNoStep); false once the search reached as many cells as
  // the limit allows.
  bool Reach(std::size_t cell, float g, int step) {
    if (reachedCount_ >= limit_) return false;
    ++reachedCount_;
    states_[cell] = {Mark(step, true), g};
    return true;
  }
  // A reached cell's cheaper cost and the step that gave it; open or not as before.
  void Improve(std::size_t cell, float g, int step) {
    states_[cell] = {Mark(step, (states_[cell].mark & kOpen) != 0), g};
  }
  void SetOpen(std::size_t cell, bool open) {
    std::uint32_t& mark = states_[cell].mark;
    mark = open ? mark | kOpen : mark & ~kOpen;
  }

  // Asks the processor to start loading a cell's state.
  void Prefetch(std::size_t cell) const { __builtin_prefetch(&states_[cell]); }

  // Every cell unreached again, for the next search.
  void ForgetAll();

 private:
  static constexpr std::uint32_t kOpen = 1u;
  static constexpr int kStepShift = 1;      // three bits of step
  static constexpr std::uint32_t kHasStep = 1u << 4;
  static constexpr int kSearchShift = 5;    // the search number in the other 27 bits

  std::uint32_t Mark(int step, bool open) const {
    return search_ << kSearchShift | (step >= 0 ? kHasStep | static_cast<std::uint32_t>(step) << kStepShift : 0u) |
           (open ? kOpen : 0u);
  }

  struct State {
    std::uint32_t mark;
    float g;
  };
  std::unique_ptr<State[]> states_;
  std::int64_t cells_ = 0;
  std::int64_t limit_ = 0;
  std::int64_t reachedCount_ = 0;
  std::uint32_t search_ = 1;  // marks start at search 0: unreached
};

}  // namespace ravelin::path
