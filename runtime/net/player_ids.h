// The host's player ids. Fresh ids are handed out first, in order, so ids
// read as the registration order; once every id has been given, the ids of
// players who left come back, the longest-gone first, so a late message for
// an old id is unlikely to reach its new holder. An id a live player holds is
// never given, and players leaving can never use the ids up.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>

#include "net/session_message.h"

namespace ravelin::net {

class PlayerIds {
 public:
  // A free id, or 0 when every id from 101 to 0xFEFF is held by a live player.
  std::uint16_t Take();
  // The id's player left; ids not held are ignored.
  void Give(std::uint16_t id);
  // Every id free again, fresh ones from 101: a new session.
  void Reset();

  bool Held(std::uint16_t id) const { return held_[id]; }
  std::size_t HeldCount() const { return heldCount_; }

 private:
  std::uint32_t nextFresh_ = kFirstPlayerId;
  std::deque<std::uint16_t> returned_;  // each id at most once, oldest departure first
  std::bitset<0x10000> held_;
  std::size_t heldCount_ = 0;
};

}  // namespace ravelin::net
