#include "path/cell_states.h"

#include <algorithm>
#include <new>

namespace ravelin::path {

namespace {
constexpr std::uint32_t kLastSearch = 0x7FFF;  // the marks keep 15 bits of it
}  // namespace

bool CellStates::allocate(std::int64_t cells) {
  mark_.reset();
  g_.reset();
  f_.reset();
  parent_.reset();
  cells_ = 0;
  limit_ = 0;
  reachedCount_ = 0;
  if (cells < 0 || cells > INT32_MAX) return false;
  const auto n = static_cast<std::size_t>(cells);
  try {
    mark_ = std::make_unique<std::uint16_t[]>(n);  // search 0: never the current one
    g_ = std::make_unique_for_overwrite<float[]>(n);
    f_ = std::make_unique_for_overwrite<float[]>(n);
    parent_ = std::make_unique_for_overwrite<std::int32_t[]>(n);
  } catch (const std::bad_alloc&) {
    mark_.reset();
    g_.reset();
    f_.reset();
    return false;
  }
  cells_ = cells;
  limit_ = cells;
  search_ = 1;
  return true;
}

void CellStates::setLimit(std::int64_t limit) { limit_ = std::clamp<std::int64_t>(limit, 0, cells_); }

void CellStates::forgetAll() {
  reachedCount_ = 0;
  if (++search_ <= kLastSearch) return;
  // Once in 32767 searches the numbers wrap: marks of old searches could count again.
  std::fill(mark_.get(), mark_.get() + cells_, std::uint16_t{0});
  search_ = 1;
}

}  // namespace ravelin::path
