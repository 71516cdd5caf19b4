// The host's player ids over their whole range: fresh ids in order, the ids
// of players who left coming back longest-gone first, never an id a live
// player holds, and no amount of coming and going using them up.
#include <gtest/gtest.h>

#include <set>

#include "net/player_ids.h"

namespace ravelin::net {
namespace {

constexpr std::size_t kIdCount = kLastRealId - kFirstPlayerId + 1;

TEST(PlayerIds, EveryIdIsGivenOnceInOrderThenNoneUntilOneIsFree) {
  PlayerIds ids;
  for (std::uint32_t expected = kFirstPlayerId; expected <= kLastRealId; ++expected) {
    ASSERT_EQ(ids.Take(), expected);
  }
  EXPECT_EQ(ids.HeldCount(), kIdCount);
  EXPECT_EQ(ids.Take(), 0) << "every id is held by a live player";
  ids.Give(5000);
  ids.Give(300);
  ids.Give(300);  // a second leave of the same id changes nothing
  ids.Give(7);    // never given
  EXPECT_EQ(ids.Take(), 5000);
  EXPECT_EQ(ids.Take(), 300);
  EXPECT_EQ(ids.Take(), 0);
}

TEST(PlayerIds, AFreedIdWaitsBehindFreshOnesAndEarlierDepartures) {
  PlayerIds ids;
  const std::uint16_t first = ids.Take();
  const std::uint16_t second = ids.Take();
  ids.Give(second);
  ids.Give(first);
  EXPECT_EQ(ids.Take(), kFirstPlayerId + 2) << "a fresh id comes before one just freed";
  for (std::uint32_t id = kFirstPlayerId + 3; id <= kLastRealId; ++id) ASSERT_EQ(ids.Take(), id);
  EXPECT_EQ(ids.Take(), second);
  EXPECT_EQ(ids.Take(), first);
}

// One connection registering and unregistering far more often than there are
// ids, beside players who stay: it always gets an id, and never a stayer's.
TEST(PlayerIds, ChurnNeverRunsOutAndNeverGivesAHeldId) {
  PlayerIds ids;
  std::set<std::uint16_t> stayers;
  for (int i = 0; i < 100; ++i) stayers.insert(ids.Take());
  std::uint16_t lastChurned = 0;
  for (std::size_t cycle = 0; cycle < 3 * kIdCount; ++cycle) {
    const std::uint16_t id = ids.Take();
    ASSERT_TRUE(IsRealId(id)) << "cycle " << cycle;
    ASSERT_EQ(stayers.count(id), 0u) << "cycle " << cycle;
    ASSERT_NE(id, lastChurned) << "an id just freed came back while others were free";
    ids.Give(id);
    lastChurned = id;
    if (cycle % 1000 == 0) {  // a stayer now and then leaves and a new one comes
      ids.Give(*stayers.begin());
      stayers.erase(stayers.begin());
      const std::uint16_t newcomer = ids.Take();
      ASSERT_TRUE(stayers.insert(newcomer).second);
    }
  }
  for (std::uint16_t id : stayers) EXPECT_TRUE(ids.Held(id));
  EXPECT_EQ(ids.HeldCount(), stayers.size());
  ids.Reset();
  EXPECT_EQ(ids.HeldCount(), 0u);
  EXPECT_EQ(ids.Take(), kFirstPlayerId);
}

}  // namespace
}  // namespace ravelin::net
