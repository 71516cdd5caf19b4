#include "net/player_ids.h"

namespace ravelin::net {

std::uint16_t PlayerIds::Take() {
  std::uint16_t id = 0;
  if (nextFresh_ <= kLastRealId) {
    id = static_cast<std::uint16_t>(nextFresh_++);
  } else if (!returned_.empty()) {
    id = returned_.front();
    returned_.pop_front();
  } else {
    return 0;
  }
  held_[id] = true;
  ++heldCount_;
  return id;
}

void PlayerIds::Give(std::uint16_t id) {
  if (!held_[id]) return;
  held_[id] = false;
  --heldCount_;
  // Given again only after every fresh id and every id returned before it.
  returned_.push_back(id);
}

void PlayerIds::Reset() {
  nextFresh_ = kFirstPlayerId;
  returned_.clear();
  held_.reset();
  heldCount_ = 0;
}

}  // namespace ravelin::net
