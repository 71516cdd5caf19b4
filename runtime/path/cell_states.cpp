#include "path/cell_states.h"

#include <algorithm>
#include <new>

namespace ravelin::path {

namespace {
constexpr std::uint32_t kLastSearch = (1u << 27) - 1;  // the marks keep 27 bits of it
}  // namespace

bool CellStates::Allocate(std::int64_t cells) {
  states_.reset();
  cells_ = 0;
  limit_ = 0;
  reachedCount_ = 0;
  if (cells < 0 || cells > INT32_MAX) return false;
  try {
    states_ = std::make_unique<State[]>(static_cast<std::size_t>(cells));  // search 0: never the current one
  } catch (const std::bad_alloc&) {
    return false;
  }
  cells_ = cells;
  limit_ = cells;
  search_ = 1;
  return true;
}

void CellStates::SetLimit(std::int64_t limit) { limit_ = std::clamp<std::int64_t>(limit, 0, cells_); }

void CellStates::ForgetAll() {
  reachedCount_ = 0;
  if (++search_ <= kLastSearch) return;
  // The numbers wrap once in 2^27 searches: marks of old searches could count again.
  std::fill(states_.get(), states_.get() + cells_, State{0, 0.0f});
  search_ = 1;
}

}  // namespace ravelin::path
